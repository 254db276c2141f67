// The sub-menu entries by id.
#pragma once

#include <rapidjson/document.h>

#include "Entity/ItemSubMenu.h"
#include "Entity/RecordMap.h"
#include "base/Ref.h"

// Deriving from Ref lets Player own this list by pointer and drop it with release().
class ItemSubMenuList : public reef::Ref {
 public:
  explicit ItemSubMenuList(const rapidjson::Value& document) { initItemSubMenuList(document); }
  ~ItemSubMenuList() override { releaseItemSubMenuList(); }

  // RecordMap::init clears before it reads, so a second call replaces the entries and every
  // pointer handed out by getItemSubMenuByID dangles.
  void initItemSubMenuList(const rapidjson::Value& document) { records_.init(document, "ItemSubMenuList"); }
  const ItemSubMenu* getItemSubMenuByID(int id) const { return records_.find(id); }
  void releaseItemSubMenuList() { records_.clear(); }
  size_t count() const { return records_.size(); }

 private:
  RecordMap<ItemSubMenu> records_;
};
