// The RandomData records by id.
#pragma once

#include <rapidjson/document.h>

#include "Entity/RandomData.h"
#include "Entity/RecordMap.h"
#include "base/Ref.h"

// Owns the pools for Player; the destructor and an explicit releaseRandomDataList() both empty the
// same map, so calling either after the other is harmless.
class RandomDataList : public reef::Ref {
 public:
  explicit RandomDataList(const rapidjson::Value& document) { initRandomDataList(document); }
  ~RandomDataList() override { releaseRandomDataList(); }

  void initRandomDataList(const rapidjson::Value& document) { records_.init(document, "RandomDataList"); }
  // Do not keep the pointer past a reload or release, which destroys the record.
  const RandomData* getRandomDataByID(int id) const { return records_.find(id); }
  void releaseRandomDataList() { records_.clear(); }
  size_t count() const { return records_.size(); }

 private:
  RecordMap<RandomData> records_;
};
