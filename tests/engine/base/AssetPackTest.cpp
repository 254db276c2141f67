// The asset pack: a zip of stored entries read in place, and FileUtils with a
// pack as its resource root finding the same files as with the folder.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "base/AssetPack.h"
#include "base/FileUtils.h"
#include "base/Log.h"
#include "engine/base/TempFolder.h"

namespace {

using reef::AssetPack;
using Bytes = std::vector<uint8_t>;

// One file for makeZip(). Method 0 means stored and 8 means deflated; bit 0 of the flags marks an
// encrypted entry. The data is written as it stands whatever the method says, since the reader is
// expected to refuse such entries by their header.
struct Entry {
  std::string name, data;
  uint16_t method = 0;
  uint16_t flags = 0;
};

// Zip numbers are little-endian: 0x4b50 is written as 50 4b, the letters PK. Bits above the low 16
// are dropped.
void put16(Bytes& out, uint32_t value) {
  out.push_back(static_cast<uint8_t>(value));
  out.push_back(static_cast<uint8_t>(value >> 8));
}
// Low half first, so 0x04034b50 comes out as the bytes 50 4b 03 04.
void put32(Bytes& out, uint32_t value) {
  put16(out, value & 0xFFFF);
  put16(out, value >> 16);
}
// Overwrites four bytes in place, low byte first, to spoil a finished zip. The buffer must already
// reach at + 3.
void patch32(Bytes& out, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// A zip as the asset pipeline writes one (no checksums: the reader does not use them).
Bytes makeZip(const std::vector<Entry>& entries, const std::string& comment = {}) {
  // Both parts grow in the same loop: local headers with their data go to out, and the matching
  // directory records wait in directory until the last entry is written.
  Bytes out, directory;
  for (const Entry& entry : entries) {
    // Taken before the local header is written, because the directory record has to point at the
    // header's first byte.
    const auto offset = static_cast<uint32_t>(out.size());
    put32(out, 0x04034b50);
    // Version needed, flags, method, time and date, two bytes each.
    for (uint32_t v : {20u, static_cast<uint32_t>(entry.flags), static_cast<uint32_t>(entry.method), 0u, 0u})
      put16(out, v);
    // Checksum, packed size and unpacked size. They start at bytes 14, 18 and 22 of the local
    // header, which the cases that spoil sizes rely on.
    for (uint32_t v :
         {0u, static_cast<uint32_t>(entry.data.size()), static_cast<uint32_t>(entry.data.size())})
      put32(out, v);
    put16(out, static_cast<uint32_t>(entry.name.size()));
    // No extra field, so the local header is 30 bytes and the name follows directly, then the
    // data.
    put16(out, 0);
    out.insert(out.end(), entry.name.begin(), entry.name.end());
    out.insert(out.end(), entry.data.begin(), entry.data.end());

    put32(directory, 0x02014b50);
    // The central record has one more version field in front than the local header, which puts its
    // two sizes at bytes 20 and 24.
    for (uint32_t v :
         {20u, 20u, static_cast<uint32_t>(entry.flags), static_cast<uint32_t>(entry.method), 0u, 0u})
      put16(directory, v);
    for (uint32_t v :
         {0u, static_cast<uint32_t>(entry.data.size()), static_cast<uint32_t>(entry.data.size())})
      put32(directory, v);
    // Name length, extra length, comment length, disk number and internal attributes; the external
    // attributes and the local header's offset follow.
    for (uint32_t v : {static_cast<uint32_t>(entry.name.size()), 0u, 0u, 0u, 0u}) put16(directory, v);
    put32(directory, 0);
    put32(directory, offset);
    directory.insert(directory.end(), entry.name.begin(), entry.name.end());
  }
  const auto directoryOffset = static_cast<uint32_t>(out.size());
  out.insert(out.end(), directory.begin(), directory.end());
  // The end record: 22 bytes, then the comment. Without a comment the directory's offset sits 6
  // bytes before the end of the file, which is where the broken cases patch it.
  put32(out, 0x06054b50);
  put16(out, 0);
  put16(out, 0);
  put16(out, static_cast<uint32_t>(entries.size()));
  put16(out, static_cast<uint32_t>(entries.size()));
  put32(out, static_cast<uint32_t>(directory.size()));
  put32(out, directoryOffset);
  put16(out, static_cast<uint32_t>(comment.size()));
  out.insert(out.end(), comment.begin(), comment.end());
  return out;
}

std::string text(std::span<const uint8_t> bytes) {
  return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// The texts of the two a.txt files name their folders, so a lookup shows which search path won.
// The empty file and the c.txt outside both folders cover the edge cases.
const std::vector<Entry> kTree = {
    {"assets/res/logo/loading.json", "{\"logo\":1}"},
    {"assets/res/a.txt", "res/a.txt"},
    {"assets/res/empty.txt", ""},
    {"assets/extra/a.txt", "extra/a.txt"},
    {"assets/c.txt", "c.txt"},
};

TEST(AssetPack, ReadsStoredEntriesInPlaceWithoutTheApkPrefix) {
  // A comment moves the end record away from the end of the file: with these 27 characters it
  // starts 49 bytes before the end instead of 22, so the reader has to search for it.
  for (const std::string& comment : {std::string(), std::string("built by the asset pipeline")}) {
    const Bytes zip = makeZip(kTree, comment);
    std::string error;
    // The pack reads from this buffer and does not copy it, so zip has to outlive pack.
    auto pack = AssetPack::parse(zip.data(), zip.size(), &error);
    ASSERT_NE(pack, nullptr) << error;
    EXPECT_EQ(pack->entryCount(), kTree.size());
    EXPECT_EQ(text(pack->find("res/logo/loading.json")), "{\"logo\":1}");
    const auto inPlace = pack->find("res/a.txt");
    EXPECT_GE(inPlace.data(), zip.data());
    EXPECT_LT(inPlace.data(), zip.data() + zip.size()) << "no copy";
    // An entry without bytes is still present, so contains() is asked as well as the size.
    EXPECT_TRUE(pack->contains("res/empty.txt"));
    EXPECT_EQ(pack->find("res/empty.txt").size(), 0u);
    EXPECT_FALSE(pack->contains("res/missing.txt"));
    // Names are known without their assets/ prefix, and the full zip name finds nothing.
    EXPECT_FALSE(pack->contains("assets/res/a.txt"));
    EXPECT_TRUE(pack->hasFolder("res"));
    EXPECT_TRUE(pack->hasFolder("res/logo"));
    EXPECT_FALSE(pack->hasFolder("res/a.txt"));
  }
}

TEST(AssetPack, AnApkIsAPackOfItsStoredAssets) {
  // The compressed entry lies outside assets/, so it is left out of the pack and does not cause a
  // refusal. The next test shows that a compressed asset does.
  const Bytes apk = makeZip({{"AndroidManifest.xml", "<manifest/>"},
                             {"classes.dex", "compressed code", 8},
                             {"assets/res/a.txt", "res/a.txt"},
                             {"lib/arm64-v8a/liblagoona.so", "ELF"}});
  std::string error;
  auto pack = AssetPack::parse(apk.data(), apk.size(), &error);
  ASSERT_NE(pack, nullptr) << error;
  EXPECT_EQ(text(pack->find("res/a.txt")), "res/a.txt");
  EXPECT_FALSE(pack->contains("classes.dex"));
}

TEST(AssetPack, ABrokenOrTruncatedPackIsRefusedWithItsReason) {
  const Bytes good = makeZip(kTree);
  struct Case {
    const char* what;
    std::function<Bytes()> make;
    const char* reason;
  };
  // Copies the first bytes of the good zip. The good zip itself stays unchanged, so the cases do
  // not affect each other.
  const auto cut = [&](size_t size) { return Bytes(good.begin(), good.begin() + static_cast<long>(size)); };
  const std::vector<Case> cases = {
      {"empty", [] { return Bytes(); }, "too short"},
      {"not a zip", [] { return Bytes(100, 'x'); }, "no end of central directory"},
      {"cut before the end record", [&] { return cut(good.size() - 5); }, "no end of central directory"},
      {"cut in the middle", [&] { return cut(good.size() / 2); }, "no end of central directory"},
      {"directory offset past the end",
       [&] {
         Bytes bad = good;
         // The directory's offset field now holds the file's own length, which is one past the
         // last byte.
         patch32(bad, bad.size() - 6, static_cast<uint32_t>(bad.size()));
         return bad;
       },
       "outside the file"},
      {"an entry's data runs past the directory",
       [&] {
         Bytes bad = makeZip({{"res/a.txt", "abc"}});
         // The central and the local sizes say 3000 bytes.
         patch32(bad, 18, 3000);
         patch32(bad, 22, 3000);
         // The directory starts after the 30 byte local header, the 9 characters of the name and
         // the 3 bytes of data, at byte 42. The sizes to patch are therefore at 62 and 66.
         const size_t directory = 30 + 9 + 3;
         patch32(bad, directory + 20, 3000);
         patch32(bad, directory + 24, 3000);
         return bad;
       },
       "runs past"},
      {"a compressed entry",
       [] {
         return makeZip({{"res/a.txt", "abc", 8}});
       },
       "compressed"},
      {"a compressed APK asset",
       [] {
         return makeZip({{"assets/res/a.txt", "abc", 8}});
       },
       "compressed"},
      {"an encrypted entry",
       [] {
         // Method 0 with flag bit 0 set: stored, but marked as encrypted.
         return makeZip({{"res/a.txt", "abc", 0, 1}});
       },
       "encrypted"},
      {"a name leaving the tree",
       [] {
         return makeZip({{"res/../../etc/passwd", "x"}});
       },
       "bad entry name"},
      {"an absolute name",
       [] {
         return makeZip({{"/etc/passwd", "x"}});
       },
       "bad entry name"},
      {"a name twice",
       [] {
         // The zip names differ, but both become res/a.txt once the prefix is gone.
         return makeZip({{"res/a.txt", "1"}, {"assets/res/a.txt", "2"}});
       },
       "twice"},
      {"zip64",
       [&] {
         Bytes bad = good;
         // In a 32-bit zip field this value means that the real number is in a zip64 record, so
         // the reason has to be zip64 and not an offset outside the file.
         patch32(bad, bad.size() - 6, 0xFFFFFFFF);
         return bad;
       },
       "zip64"},
  };
  for (const Case& c : cases) {
    const Bytes bytes = c.make();
    std::string error;
    EXPECT_EQ(AssetPack::parse(bytes.data(), bytes.size(), &error), nullptr) << c.what;
    // The reason needs to be only a part of the message, so the rest of the wording may change.
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
  }
}

// The same names give the same files from the folder and from its pack.
class PackedFileUtilsTest : public ::testing::Test {
 protected:
  // FileUtils is one object for the whole process, so its root and search paths are saved here and
  // put back in TearDown. The tree is then written twice, as loose files without the assets/
  // prefix and as a zip.
  void SetUp() override {
    savedRoot_ = files.resourceRoot();
    savedSearchPaths_ = files.searchPaths();
    reef::clearErrorLines();
    for (const Entry& entry : kTree) {
      const std::string name = entry.name.substr(std::strlen("assets/"));
      std::filesystem::create_directories(std::filesystem::path(folder.file(name)).parent_path());
      folder.write(name, entry.data);
    }
    const Bytes zip = makeZip(kTree);
    packFile.write("assets.zip", std::string(zip.begin(), zip.end()));
  }
  void TearDown() override {
    files.setResourceRoot(savedRoot_);
    files.setSearchPaths(savedSearchPaths_);
    reef::clearErrorLines();
  }
  // What the name finds under the root, as a path below it, and its text.
  std::pair<std::string, std::string> lookUp(const std::string& root, const std::string& name) {
    // The root stays set after the call, so whoever calls this is left with the root that was
    // looked up last.
    files.setResourceRoot(root);
    const std::string full = files.fullPathForFilename(name);
    // A missing file gives an empty pair, so a name missing from both roots compares as equal.
    if (full.empty()) return {"", ""};
    const auto bytes = files.readBytes(full);
    const auto inPlace = files.readInPlace(name);
    EXPECT_TRUE(bytes && inPlace) << name;
    if (!bytes || !inPlace) return {"?", "?"};
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()),
              std::string(reinterpret_cast<const char*>(inPlace->data()), inPlace->size()));
    // Cutting the root off leaves a path that can be compared between the folder and the pack.
    return {full.substr(files.resourceRoot().size()), std::string(bytes->begin(), bytes->end())};
  }

  reef::FileUtils& files = reef::FileUtils::instance();
  // Two separate folders, so the zip does not lie inside the tree it is compared with.
  reef::testing::TempFolder folder, packFile;

 private:
  std::string savedRoot_;
  std::vector<std::string> savedSearchPaths_;
};

TEST_F(PackedFileUtilsTest, SearchPathsFindTheSameFilesInThePackAsInTheFolder) {
  struct Case {
    std::vector<std::string> searchPaths;
    std::string name;
  };
  const std::vector<Case> cases = {
      {{"extra", "res"}, "a.txt"},
      {{"res", "extra"}, "a.txt"},
      {{"res/"}, "logo/loading.json"},
      {{}, "res/a.txt"},
      {{"res"}, "c.txt"},
      {{"res"}, "missing.txt"},
      {{"res"}, "logo/../a.txt"},
      {{"res"}, "./a.txt"},
      {{}, "res"},
      {{"res"}, "empty.txt"},
      {{"nowhere"}, "res/logo/loading.json"},
  };
  const std::string pack = packFile.file("assets.zip");
  for (const Case& c : cases) {
    files.setSearchPaths(c.searchPaths);
    const auto fromFolder = lookUp(folder.path(), c.name);
    // The pack is looked up second, so it is the current root when isPackedRoot() is asked below.
    const auto fromPack = lookUp(pack, c.name);
    EXPECT_EQ(fromPack, fromFolder) << c.name;
    EXPECT_TRUE(files.isPackedRoot());
  }
  files.setResourceRoot(pack);
  EXPECT_TRUE(files.isResourceFolder("res"));
  EXPECT_FALSE(files.isResourceFolder("res/a.txt"));
  const std::string full = files.fullPathForFilename("res/a.txt");
  EXPECT_EQ(files.fullPathForFilename(full), full) << "a full path handed back in is found as it is";
  const auto inPlace = files.readInPlace("res/a.txt");
  ASSERT_TRUE(inPlace);
  EXPECT_TRUE(inPlace->isInPlace());
  EXPECT_TRUE(reef::errorLines().empty());
}

TEST_F(PackedFileUtilsTest, ABrokenPackIsOneErrorLineAndNoFiles) {
  const Bytes zip = makeZip(kTree);
  // Without a comment the end record takes 22 bytes, so cutting 30 removes it together with the
  // last 8 bytes of the directory.
  packFile.write("cut.zip", std::string(zip.begin(), zip.begin() + static_cast<long>(zip.size() - 30)));
  files.setSearchPaths({"res"});
  files.setResourceRoot(packFile.file("cut.zip"));
  EXPECT_FALSE(files.isResourceRootUsable());
  EXPECT_FALSE(files.isFileExist("a.txt"));
  EXPECT_FALSE(files.readBytes("res/a.txt"));
  EXPECT_FALSE(files.isResourceFolder("res"));
  // Four questions were put to the broken root, and still there is one line, which names the file.
  ASSERT_EQ(reef::errorLines().size(), 1u);
  EXPECT_NE(reef::errorLines().front().find("cut.zip"), std::string::npos) << reef::errorLines().front();
  // A broken pack does not stick: setting a good root makes the files available again.
  files.setResourceRoot(folder.path());
  EXPECT_TRUE(files.isResourceRootUsable());
  EXPECT_TRUE(files.isFileExist("a.txt"));
}

}  // namespace
