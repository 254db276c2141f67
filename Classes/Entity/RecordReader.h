// Reads the members of one configuration record object by the rules every
// record shares: a member is found by its exact key (the first one wins); an
// absent integer reads 0; an integer member must hold a JSON integer in the
// 32-bit range; text, point, rect and list members must hold JSON strings.
//
// A record constructor makes one reader for its object; problems (a text
// member missing, a member of the wrong JSON type) are collected and logged
// as one error line naming the record when the reader goes away.
#pragma once

#include <rapidjson/document.h>

#include <string>
#include <vector>

#include "base/Math.h"

class RecordReader {
 public:
  RecordReader(const rapidjson::Value& object, const char* recordKind);
  RecordReader(const RecordReader&) = delete;
  RecordReader& operator=(const RecordReader&) = delete;
  ~RecordReader();

  int getInt(const char* key);
  // Absent or not a string: an empty text (logged).
  std::string getText(const char* key);
  // Point "{x,y}", rectangle "{x,y,w,h}" and integer list "{a,b,c}" texts.
  reef::Vec2 getPoint(const char* key);
  reef::Rect getRect(const char* key);
  std::vector<int> getList(const char* key);
  // Optional members: absent reads as not there, without a problem.
  bool has(const char* key) const { return find(key) != nullptr; }

  // The integer "ID" of a record object by the same rules, without logging.
  static int idOf(const rapidjson::Value& object);

 private:
  const rapidjson::Value* find(const char* key) const;
  void note(const char* key, const char* problem);

  const rapidjson::Value& object_;
  const char* recordKind_;
  std::string problems_;
};
