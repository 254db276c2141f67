/*
 * Checks how file names are resolved to full paths, how files are read and where the writable
 * folder lies. The fixture points the shared FileUtils at a temporary folder holding a few small
 * files, then restores the earlier root and search paths. Lookups go through the search paths in
 * order and then the root, while absolute names skip the search. A name that leads to no regular
 * file gives an empty path and no contents.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/FileUtils.h"
#include "engine/base/TempFolder.h"

namespace {

using reef::FileUtils;

// Works on the shared instance and puts its paths back afterwards.
class FileUtilsTest : public ::testing::Test {
 protected:
  // The old settings are saved before they are replaced. Each file written here contains its own
  // relative name, so the text read back tells which copy was found.
  void SetUp() override {
    savedRoot_ = files.resourceRoot();
    savedSearchPaths_ = files.searchPaths();
    files.setResourceRoot(root.path());
    files.setSearchPaths({});
    for (const char* name : {"res/a.txt", "extra/a.txt", "extra/b.txt", "c.txt", "res/logo/loading.json"}) {
      std::filesystem::create_directories(std::filesystem::path(root.file(name)).parent_path());
      root.write(name, name);
    }
  }
  void TearDown() override {
    files.setResourceRoot(savedRoot_);
    files.setSearchPaths(savedSearchPaths_);
    files.setWritablePath("");
  }

  FileUtils& files = FileUtils::instance();
  reef::testing::TempFolder root;

 private:
  std::string savedRoot_;
  std::vector<std::string> savedSearchPaths_;
};

TEST_F(FileUtilsTest, SearchPathsAreTriedInOrderThenTheResourceRoot) {
  struct Case {
    std::vector<std::string> searchPaths;
    std::string name, expected;
  };
  // a.txt exists in both folders, so the order of the paths decides. b.txt is only in extra and
  // c.txt only in the root, which show the later steps. The paths ending in a slash must not give
  // a doubled one.
  const std::vector<Case> cases = {
      {{"extra", "res"}, "a.txt", "extra/a.txt"},
      {{"res", "extra"}, "a.txt", "res/a.txt"},
      {{"res/", "extra/"}, "b.txt", "extra/b.txt"},
      {{"res", "extra"}, "c.txt", "c.txt"},
      {{"res"}, "logo/loading.json", "res/logo/loading.json"},
      {{"res"}, "res/logo/loading.json", "res/logo/loading.json"},
      {{}, "extra/b.txt", "extra/b.txt"},
  };
  for (const Case& c : cases) {
    files.setSearchPaths(c.searchPaths);
    EXPECT_EQ(files.fullPathForFilename(c.name), root.file(c.expected)) << c.name;
    // The fallback text makes a missing file show up as a readable mismatch.
    EXPECT_EQ(files.readText(c.name).value_or("<none>"), c.expected) << c.name;
  }
}

TEST_F(FileUtilsTest, AbsoluteSearchPathsAreNotJoinedToTheRoot) {
  reef::testing::TempFolder elsewhere;
  elsewhere.write("a.txt", "elsewhere");
  files.addSearchPath(elsewhere.path());
  files.addSearchPath("res");
  EXPECT_EQ(files.fullPathForFilename("a.txt"), elsewhere.file("a.txt"));
}

// A root given relative to the working folder ("--assets build/assets"):
// a resolved path handed back in (as the atlas and particle loaders do) is
// the same file, not the root joined twice.
TEST_F(FileUtilsTest, AResolvedPathUnderARelativeRootResolvesToItself) {
  // The working folder belongs to the whole process, so it is kept for the end of the test.
  const std::filesystem::path saved = std::filesystem::current_path();
  std::filesystem::current_path(std::filesystem::path(root.path()).parent_path());
  // Only the last part of the path is given, which is valid just while the working folder is its
  // parent.
  files.setResourceRoot(std::filesystem::path(root.path()).filename().string());
  files.setSearchPaths({"res"});
  const std::string resolved = files.fullPathForFilename("logo/loading.json");
  // Moving the working folder after the lookup exposes a result that was still relative, as it
  // would no longer lead to the file.
  std::filesystem::current_path(std::filesystem::path(root.path()).parent_path().parent_path());
  EXPECT_EQ(resolved, root.file("res/logo/loading.json"));
  EXPECT_EQ(files.fullPathForFilename(resolved), resolved);
  EXPECT_EQ(files.readText(resolved), "res/logo/loading.json");
  // The checks above are not fatal, so this line is reached even when one of them fails.
  std::filesystem::current_path(saved);
}

TEST_F(FileUtilsTest, AbsoluteNamesAreUsedAsGiven) {
  files.setSearchPaths({"res"});
  EXPECT_EQ(files.fullPathForFilename(root.file("extra/a.txt")), root.file("extra/a.txt"));
  EXPECT_EQ(files.readText(root.file("c.txt")), "c.txt");
  // A missing absolute name gives an empty path, though the search paths are set.
  EXPECT_EQ(files.fullPathForFilename(root.file("res/missing.txt")), "");
}

TEST_F(FileUtilsTest, MissingFilesAndFoldersGiveNothing) {
  files.setSearchPaths({"res", "extra"});
  // Here "logo" exists under res and "res" under the root, but both are folders, and a folder does
  // not count as a file.
  for (const std::string& name :
       std::vector<std::string>{"missing.png", "", "logo", "res", root.file("nothing/here.json")}) {
    EXPECT_EQ(files.fullPathForFilename(name), "") << name;
    EXPECT_FALSE(files.isFileExist(name)) << name;
    EXPECT_FALSE(files.readText(name).has_value()) << name;
    EXPECT_FALSE(files.readBytes(name).has_value()) << name;
  }
}

TEST_F(FileUtilsTest, ReadsBytesExactly) {
  // The length is passed because the data holds zero bytes. Without it the string would stop after
  // the first 8 of its 11 bytes.
  const std::string bytes("\x89PNG\r\n\x1a\n\0\0\xff", 11);
  root.write("res/image.bin", bytes);
  files.addSearchPath("res");
  const auto read = files.readBytes("image.bin");
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(std::string(read->begin(), read->end()), bytes);
  // Reading as text must not change line endings or stop at a zero byte.
  EXPECT_EQ(files.readText("image.bin"), bytes);
  root.write("res/empty.txt", "");
  // An empty file is found and gives an empty string, unlike a missing one, which gives no value.
  EXPECT_EQ(files.readText("empty.txt"), "");
}

TEST_F(FileUtilsTest, WritablePathOverrideIsCreatedAndEndsWithASlash) {
  // Neither data nor data/nested exists yet, so the parents must be created too.
  files.setWritablePath(root.file("data/nested"));
  EXPECT_EQ(files.writablePath(), root.file("data/nested/"));
  EXPECT_TRUE(std::filesystem::is_directory(root.file("data/nested")));
  // A path that already ends in a slash must not gain a second one.
  files.setWritablePath(root.file("data/other/"));
  EXPECT_EQ(files.writablePath(), root.file("data/other/"));
}

TEST_F(FileUtilsTest, DefaultWritablePathFollowsXdgDataHome) {
  const char* saved = std::getenv("XDG_DATA_HOME");
  // The value is copied because the setenv call below may invalidate the pointer from getenv.
  const std::string savedValue = saved ? saved : "";
  ::setenv("XDG_DATA_HOME", root.file("xdg").c_str(), 1);
  const std::string folder = files.writablePath();
  // The variable is put back before the checks, and one that was unset is removed again instead of
  // being left empty.
  if (saved) {
    ::setenv("XDG_DATA_HOME", savedValue.c_str(), 1);
  } else {
    ::unsetenv("XDG_DATA_HOME");
  }
  EXPECT_EQ(folder, root.file("xdg/lagoona/"));
  EXPECT_TRUE(std::filesystem::is_directory(folder));
}

}  // namespace
