// The DialogTextData records by id.
#pragma once

#include <rapidjson/document.h>

#include "Entity/DialogTextData.h"
#include "Entity/RecordMap.h"
#include "base/Ref.h"

// Gives access by id to the dialog records of a JSON document, which the constructor loads into a
// RecordMap.
class DialogTextDataList : public reef::Ref {
 public:
  explicit DialogTextDataList(const rapidjson::Value& document) { initDialogTextDataList(document); }
  ~DialogTextDataList() override { releaseDialogTextDataList(); }

  void initDialogTextDataList(const rapidjson::Value& document) {
    records_.init(document, "DialogTextDataList");
  }
  // The pointer is borrowed from the list: do not delete it or use it after
  // releaseDialogTextDataList.
  const DialogTextData* getDialogTextDataByID(int id) const { return records_.find(id); }
  void releaseDialogTextDataList() { records_.clear(); }
  size_t count() const { return records_.size(); }

 private:
  RecordMap<DialogTextData> records_;
};
