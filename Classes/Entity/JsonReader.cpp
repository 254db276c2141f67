/*
 * Serves parsed documents from a map, reading and parsing on a miss; a failure hands out one
 * shared empty document and leaves the map untouched.
 */
#include "Entity/JsonReader.h"

#include "base/FileUtils.h"
#include "base/JsonText.h"
#include "base/Log.h"

const rapidjson::Document& JsonReader::emptyDocument() {
  // Static, so the returned reference outlives the call.
  static const rapidjson::Document empty;
  return empty;
}

const rapidjson::Document& JsonReader::open(const std::string& fileName) {
  if (auto cached = documents_.find(fileName); cached != documents_.end()) return *cached->second;

  const std::optional<std::string> text = reef::FileUtils::instance().readText(fileName);
  if (!text) {
    REEF_LOG_ERROR("config file %s is missing or unreadable; using no records", fileName.c_str());
    return emptyDocument();
  }
  auto document = std::make_unique<rapidjson::Document>();
  if (const auto fault = reef::parseJsonText(*document, *text)) {
    REEF_LOG_ERROR("config file %s is not valid JSON (%s at byte %zu); using no records", fileName.c_str(),
                   fault->what.c_str(), fault->offset);
    return emptyDocument();
  }
  // Each document is its own heap object, so the reference survives later insertions, but purging
  // this name or calling purgeAll() ends its life.
  return *documents_.emplace(fileName, std::move(document)).first->second;
}

int JsonReader::purge(const std::string& fileName) { return documents_.erase(fileName) ? 1 : 0; }

void JsonReader::purgeAll() { documents_.clear(); }
