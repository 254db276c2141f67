// Test names for parameterised cases, from the way each case prints itself
// (its PrintTo): letters and digits stay, a minus sign reads "neg", anything
// else becomes one '_'.
//
//   INSTANTIATE_TEST_SUITE_P(Texts, ParseTest, ::testing::ValuesIn(kCases), testing_names::Printed());
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace testing_names {

inline std::string sanitised(const std::string& text) {
  std::string name;
  for (const char c : text) {
    if (std::isalnum(static_cast<unsigned char>(c))) {
      name += c;
    } else if (c == '-') {
      name += name.empty() || name.back() == '_' ? "neg" : "_neg";
    } else if (!name.empty() && name.back() != '_') {
      name += '_';
    }
  }
  while (!name.empty() && name.back() == '_') name.pop_back();
  return name;
}

struct Printed {
  template <typename Param>
  std::string operator()(const ::testing::TestParamInfo<Param>& info) const {
    const std::string name = sanitised(::testing::PrintToString(info.param));
    return name.empty() ? "case" + std::to_string(info.index) : name;
  }
};

// For cases that differ only in punctuation (texts to parse): the index first.
struct NumberedAndPrinted {
  template <typename Param>
  std::string operator()(const ::testing::TestParamInfo<Param>& info) const {
    const std::string name = sanitised(::testing::PrintToString(info.param));
    return std::to_string(info.index) + (name.empty() ? "" : "_" + name);
  }
};

}  // namespace testing_names
