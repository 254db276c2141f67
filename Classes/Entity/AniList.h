// The Ani records by id.
#pragma once

#include <rapidjson/document.h>

#include "Entity/Ani.h"
#include "Entity/RecordMap.h"
#include "base/Ref.h"

// Loads animation records from a JSON document on construction and looks them up by id.
class AniList : public reef::Ref {
 public:
  explicit AniList(const rapidjson::Value& document) { initAniList(document); }
  ~AniList() override { releaseItemList(); }

  void initAniList(const rapidjson::Value& document) { records_.init(document, "AniList"); }
  // The list keeps ownership, so do not use the result after releaseItemList.
  const Ani* getAniByID(int id) const { return records_.find(id); }
  void releaseItemList() { records_.clear(); }
  size_t count() const { return records_.size(); }

 private:
  RecordMap<Ani> records_;
};
