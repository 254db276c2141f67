// A sound file cut short or not audio at all is found before a decoder
// plays what is left of it without a word.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <ostream>
#include <string>

#include "audio/AudioFileCheck.h"
#include "engine/base/TempFolder.h"

namespace {

std::string beep() {
  std::ifstream in(std::string(LAGOONA_SOURCE_DIR) + "/tests/engine/audio/fixtures/beep.ogg",
                   std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

struct SoundCase {
  const char* name;
  std::string bytes;
  const char* problem;  // part of the fault's words, none when whole
};

void PrintTo(const SoundCase& c, std::ostream* out) { *out << c.name; }

class AudioFileCheckTest : public ::testing::TestWithParam<SoundCase> {};

TEST_P(AudioFileCheckTest, FindsWhatIsWrong) {
  reef::testing::TempFolder folder;
  folder.write("sound", GetParam().bytes);
  const std::string problem = reef::audioFileProblem(folder.file("sound"));
  if (!GetParam().problem) {
    EXPECT_EQ(problem, "");
  } else {
    EXPECT_NE(problem.find(GetParam().problem), std::string::npos) << problem;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Files, AudioFileCheckTest,
    ::testing::Values(SoundCase{"WholeOgg", beep(), nullptr},
                      SoundCase{"HalfAnOgg", beep().substr(0, beep().size() / 2), "cut short"},
                      SoundCase{"OggWithoutItsLastPage", beep().substr(0, 58), "cut short"},
                      SoundCase{"OggWithJunkAfterIt", beep() + "junk", "cut short or damaged"},
                      SoundCase{"Wave", "RIFF....WAVE", nullptr}, SoundCase{"Empty", "", "not an audio file"},
                      SoundCase{"Text", "not audio at all", "not an audio file"}),
    [](const ::testing::TestParamInfo<SoundCase>& info) { return std::string(info.param.name); });

}  // namespace
