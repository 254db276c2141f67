// The cache of parsed configuration documents, keyed by file name.
//
// Usage:
//   const rapidjson::Document& doc = JsonReader::instance()->open("res/Config/Item.json");
//   if (doc.IsArray()) ...
//
// A file is read through the engine's search paths and parsed once; the
// document stays cached under exactly the given name until it is purged. A
// file that is missing, empty or not valid JSON logs one error line naming
// the file and yields an empty document (a null root, which the record lists
// read as no records); nothing is cached for it, so the next call tries again.
#pragma once

#include <rapidjson/document.h>

#include <map>
#include <memory>
#include <string>

#include "Support/SupSingleton.h"

class JsonReader : public sup::Singleton<JsonReader> {
  friend class sup::Singleton<JsonReader>;

 public:
  const rapidjson::Document& open(const std::string& fileName);

  // 1 when a document was cached under that name (it is destroyed), else 0.
  int purge(const std::string& fileName);
  void purgeAll();

  bool isCached(const std::string& fileName) const { return documents_.count(fileName) != 0; }

  // The document handed out for a file that could not be read or parsed.
  static const rapidjson::Document& emptyDocument();

 private:
  JsonReader() = default;

  std::map<std::string, std::unique_ptr<rapidjson::Document>> documents_;
};
