// The shared body of the record lists: an ordered map from record "ID" to an
// owned record, filled from a configuration document that is an array of
// objects. The first record of an id wins; later ones are discarded.
#pragma once

#include <rapidjson/document.h>

#include <map>
#include <memory>

#include "Entity/RecordReader.h"
#include "base/Log.h"

template <typename Record>
class RecordMap {
 public:
  // Drops every record, then reads one record per array element. A
  // document that is not an array (a file that failed gives a null one)
  // leaves the map empty.
  void init(const rapidjson::Value& document, const char* listName) {
    clear();
    if (!document.IsArray()) {
      if (!document.IsNull()) REEF_LOG_ERROR("%s: the configuration is not an array of records", listName);
      return;
    }
    for (rapidjson::SizeType index = 0; index < document.Size(); ++index) {
      const rapidjson::Value& element = document[index];
      if (!element.IsObject()) {
        REEF_LOG_ERROR("%s: element %u is not an object; skipped", listName, index);
        continue;
      }
      const int id = RecordReader::idOf(element);
      if (records_.count(id)) {
        REEF_LOG_ERROR("%s: element %u repeats ID %d; the first record stays", listName, index, id);
        continue;
      }
      records_.emplace(id, std::make_unique<Record>(element));
    }
  }

  const Record* find(int id) const {
    const auto record = records_.find(id);
    return record == records_.end() ? nullptr : record->second.get();
  }

  void clear() { records_.clear(); }
  size_t size() const { return records_.size(); }
  const std::map<int, std::unique_ptr<Record>>& records() const { return records_; }

 private:
  std::map<int, std::unique_ptr<Record>> records_;
};
