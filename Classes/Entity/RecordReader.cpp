/*
 * Looks members up in a rapidjson object and turns them into plain values, falling back to 0 or an
 * empty text instead of failing. Point, rect and list reads all go through getText, so a bad
 * member is noted there and the parser then gets an empty text. The destructor still reads the
 * record's ID for its log line, so the JSON object must outlive the reader.
 */
#include "Entity/RecordReader.h"

#include "Support/SupUtils.h"
#include "base/Log.h"

namespace {

const rapidjson::Value* findMember(const rapidjson::Value& object, const char* key) {
  // FindMember requires an object, so a record of another JSON type counts as having no members.
  if (!object.IsObject()) return nullptr;
  const auto member = object.FindMember(key);
  return member == object.MemberEnd() ? nullptr : &member->value;
}

}  // namespace

RecordReader::RecordReader(const rapidjson::Value& object, const char* recordKind)
    : object_(object), recordKind_(recordKind) {}

RecordReader::~RecordReader() {
  if (problems_.empty()) return;
  REEF_LOG_ERROR("config record %s ID %d:%s", recordKind_, idOf(object_), problems_.c_str());
}

const rapidjson::Value* RecordReader::find(const char* key) const { return findMember(object_, key); }

void RecordReader::note(const char* key, const char* problem) {
  // The separator comes first, so two notes read: "Lock" is not a 32-bit integer, "Toufa" is
  // missing.
  problems_ += problems_.empty() ? " " : ", ";
  problems_ += '"';
  problems_ += key;
  problems_ += "\" ";
  problems_ += problem;
}

int RecordReader::idOf(const rapidjson::Value& object) {
  const rapidjson::Value* value = findMember(object, "ID");
  return value && value->IsInt() ? value->GetInt() : 0;
}

int RecordReader::getInt(const char* key) {
  const rapidjson::Value* value = find(key);
  if (!value) return 0;
  if (!value->IsInt()) {
    note(key, "is not a 32-bit integer");
    return 0;
  }
  return value->GetInt();
}

std::string RecordReader::getText(const char* key) {
  const rapidjson::Value* value = find(key);
  if (!value) {
    note(key, "is missing");
    return {};
  }
  if (!value->IsString()) {
    note(key, "is not a string");
    return {};
  }
  // Passing the length keeps text after an embedded NUL character.
  return std::string(value->GetString(), value->GetStringLength());
}

reef::Vec2 RecordReader::getPoint(const char* key) { return sup::SupUtils::toPoint(getText(key)); }

reef::Rect RecordReader::getRect(const char* key) { return sup::SupUtils::toRect(getText(key)); }

std::vector<int> RecordReader::getList(const char* key) {
  return sup::SupUtils::SplitStringToInt(getText(key), ",");
}
