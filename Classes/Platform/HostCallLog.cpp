/*
 * Keeps a bounded history of host calls and writes it out as JSON on demand. SupSDK fills it
 * through record, and its "host" dump section is the text that toJson returns.
 */
#include "Platform/HostCallLog.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

void HostCallLog::record(std::string name, std::vector<std::string> args, Result result) {
  // The oldest call goes before the new one comes in, so the log never outgrows kMaxCalls: with
  // 4096 stored, the next call pushes out the first.
  if (m_calls.size() >= kMaxCalls) m_calls.pop_front();
  m_calls.push_back({std::move(name), std::move(args), std::move(result)});
}

std::string HostCallLog::toJson() const {
  rapidjson::StringBuffer buffer;
  rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
  auto writeText = [&writer](const std::string& text) {
    writer.String(text.c_str(), static_cast<rapidjson::SizeType>(text.size()));
  };
  writer.StartArray();
  for (const Call& call : m_calls) {
    writer.StartObject();
    writer.Key("call");
    writeText(call.name);
    writer.Key("args");
    writer.StartArray();
    for (const std::string& arg : call.args) writeText(arg);
    writer.EndArray();
    // A void call holds std::monostate, matches neither branch and gets no "result"; an answer of
    // false is still written.
    if (const bool* flag = std::get_if<bool>(&call.result)) {
      writer.Key("result");
      writer.Bool(*flag);
    } else if (const std::string* text = std::get_if<std::string>(&call.result)) {
      writer.Key("result");
      writeText(*text);
    }
    writer.EndObject();
  }
  writer.EndArray();
  return buffer.GetString();
}
