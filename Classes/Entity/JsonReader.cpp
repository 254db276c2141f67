/*
 * Reads configuration files, parses them and keeps each good document in a map, so repeated calls
 * with one name share a single parse. Failures end in the shared empty document and are not
 * stored.
 */
#include "Entity/JsonReader.h"

#include <rapidjson/error/en.h>

#include "base/FileUtils.h"
#include "base/Log.h"

const rapidjson::Document& JsonReader::emptyDocument() {
  // Built on first use and never destroyed before exit, so the reference stays valid for callers.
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
  document->Parse(text->c_str(), text->size());
  if (document->HasParseError()) {
    REEF_LOG_ERROR("config file %s is not valid JSON (%s at byte %zu); using no records", fileName.c_str(),
                   rapidjson::GetParseError_En(document->GetParseError()), document->GetErrorOffset());
    return emptyDocument();
  }
  // The reference lasts until this name is purged; caching further files does not move the
  // document.
  return *documents_.emplace(fileName, std::move(document)).first->second;
}

int JsonReader::purge(const std::string& fileName) { return documents_.erase(fileName) ? 1 : 0; }

void JsonReader::purgeAll() { documents_.clear(); }
