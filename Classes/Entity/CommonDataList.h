// The CommonData records by id.
#pragma once

#include <rapidjson/document.h>

#include "Entity/CommonData.h"
#include "Entity/RecordMap.h"
#include "base/Ref.h"

// Holds the common numbers in a RecordMap, filled from a JSON document by the constructor and
// emptied by the destructor.
class CommonDataList : public reef::Ref {
 public:
  explicit CommonDataList(const rapidjson::Value& document) { initCommonDataList(document); }
  ~CommonDataList() override { releaseCommonDataList(); }

  void initCommonDataList(const rapidjson::Value& document) { records_.init(document, "CommonDataList"); }
  // The record stays the list's own; a caller must drop the pointer before releaseCommonDataList.
  const CommonData* getCommonDataByID(int id) const { return records_.find(id); }
  void releaseCommonDataList() { records_.clear(); }
  size_t count() const { return records_.size(); }

 private:
  RecordMap<CommonData> records_;
};
