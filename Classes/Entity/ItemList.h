// The tool records by tool type.
#pragma once

#include <rapidjson/document.h>

#include "Entity/Item.h"
#include "Entity/RecordMap.h"
#include "base/Ref.h"

// Indexes the tool records of a JSON document by tool type, loading them on construction and
// dropping them on destruction.
class ItemList : public reef::Ref {
 public:
  explicit ItemList(const rapidjson::Value& document) { initItemList(document); }
  ~ItemList() override { releaseItemList(); }

  void initItemList(const rapidjson::Value& document) { records_.init(document, "ItemList"); }
  // The list owns the record; the pointer must not outlive releaseItemList.
  const Item* getItemByID(int type) const { return records_.find(type); }
  void releaseItemList() { records_.clear(); }
  size_t count() const { return records_.size(); }

 private:
  RecordMap<Item> records_;
};
