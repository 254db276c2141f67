// Gives every test process its own temporary folder: ctest runs the tests of
// one runner in parallel processes, and a fixed name in a shared folder would
// let one test read a file another is writing. GoogleTest's TempDir() honours
// TEST_TMPDIR; the folder is removed when the process ends.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

struct ProcessTempDir {
  ProcessTempDir() {
    const char* base = std::getenv("TMPDIR");
    folder =
        std::filesystem::path(base && *base ? base : "/tmp") / ("lagoona-test-" + std::to_string(getpid()));
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (!error) setenv("TEST_TMPDIR", (folder.string() + "/").c_str(), 1);
  }
  ~ProcessTempDir() {
    std::error_code error;
    std::filesystem::remove_all(folder, error);
  }
  std::filesystem::path folder;
};

const ProcessTempDir processTempDir;

}  // namespace
