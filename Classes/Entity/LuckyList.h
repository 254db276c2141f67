// The Lucky records by id.
#pragma once

#include <rapidjson/document.h>

#include "Entity/Lucky.h"
#include "Entity/RecordMap.h"
#include "base/Ref.h"

// Owns the prizes for Player, which creates the list in init() and releases it in releaseLists().
class LuckyList : public reef::Ref {
 public:
  explicit LuckyList(const rapidjson::Value& document) { initLuckyList(document); }
  ~LuckyList() override { releaseLuckyList(); }

  void initLuckyList(const rapidjson::Value& document) { records_.init(document, "LuckyList"); }
  // The list keeps ownership; the result is null for an unknown id.
  const Lucky* getLuckyByID(int id) const { return records_.find(id); }
  void releaseLuckyList() { records_.clear(); }
  size_t count() const { return records_.size(); }

 private:
  RecordMap<Lucky> records_;
};
