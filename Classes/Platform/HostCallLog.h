// The calls SupSDK made on its host, in order, for the automation driver's
// "host" dump: [{"call": "playVideo", "args": ["ItemVideo"]}, ...], queries
// with their "result". Only the most recent calls are kept.
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <variant>
#include <vector>

class HostCallLog {
 public:
  static constexpr size_t kMaxCalls = 4096;

  using Result = std::variant<std::monostate, bool, std::string>;
  struct Call {
    std::string name;
    std::vector<std::string> args;
    Result result;
  };

  void record(std::string name, std::vector<std::string> args = {}, Result result = {});
  const std::deque<Call>& calls() const { return m_calls; }
  // A JSON array.
  std::string toJson() const;

 private:
  std::deque<Call> m_calls;
};
