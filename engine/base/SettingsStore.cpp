/*
 * Keeps typed values in a sorted map in memory and mirrors them to one JSON file. The first access
 * opens the default path if nothing was opened before; opening reads the file whole, parses it
 * into the map and moves a file with faults aside. Setters change only the map and mark it dirty,
 * and a flush turns the map into text and replaces the file through a synced temporary. A flag set
 * when a faulty file could not be moved links loading to flushing: while it is set, a flush has to
 * move that file before it may write.
 */
#include "base/SettingsStore.h"

#include <fcntl.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <optional>

#include "base/FileUtils.h"
#include "base/JsonText.h"
#include "base/Log.h"

namespace reef {
namespace {

constexpr int kFormatVersion = 1;
// The game's own file holds a few hundred short values (some kilobytes); a
// file this large was not written by it, and reading it whole, then writing
// it back on every save, would stall the game.
constexpr size_t kMaxFileBytes = 1 << 20;
// Type names by variant index, as the file writes them.
constexpr const char* kTypeNames[] = {"bool", "int", "float", "string"};

using StoredValue = std::variant<bool, int32_t, float, std::string>;

// Reads errno at the moment of the call, so it has to run before any other system call can change
// errno.
std::string errnoText() { return std::strerror(errno); }

// Shortest text that reads back as the same float; JSON has no words for the
// values that are not finite, so those become texts.
std::string floatText(float value, bool* isNumber) {
  *isNumber = std::isfinite(value);
  if (std::isnan(value)) return "nan";
  // These texts are ones from_chars accepts for a float, so parseNumber<float> reads them back as
  // the same infinities.
  if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
  char buffer[32];
  // The shortest form of a float needs at most about 15 characters, as in -1.1754944e-38, so 32
  // bytes always suffice and the error code is not looked at.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

// Writes the bare value without its type name. serialize adds the type around it, while toJson
// uses it as it is.
template <typename Writer>
void writeValue(Writer& writer, const StoredValue& value) {
  if (const bool* b = std::get_if<bool>(&value)) {
    writer.Bool(*b);
  } else if (const int32_t* i = std::get_if<int32_t>(&value)) {
    writer.Int(*i);
  } else if (const float* f = std::get_if<float>(&value)) {
    bool isNumber = false;
    const std::string text = floatText(*f, &isNumber);
    if (isNumber) {
      // RawValue copies the digits unquoted. Going through a double instead would write 0.1f as
      // 0.10000000149011612 rather than 0.1.
      writer.RawValue(text.data(), text.size(), rapidjson::kNumberType);
    } else {
      writer.String(text.data(), static_cast<rapidjson::SizeType>(text.size()));
    }
  } else {
    const std::string& s = std::get<std::string>(value);
    writer.String(s.data(), static_cast<rapidjson::SizeType>(s.size()));
  }
}

// Quotes and escapes a text as JSON. Besides the keys in the file it serves the log lines, where a
// line break inside a key must not split the message.
std::string jsonString(const std::string& text) {
  rapidjson::StringBuffer buffer;
  rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
  writer.String(text.data(), static_cast<rapidjson::SizeType>(text.size()));
  return std::string(buffer.GetString(), buffer.GetSize());
}

// Numbers are parsed as their text so that floats and integers are read
// exactly, with range checks of our own.
template <typename T>
std::optional<T> parseNumber(const rapidjson::Value& value) {
  // With numbers delivered as strings, a quoted text passes this test as well; that is how a
  // stored "inf", "-inf" or "nan" comes back as a float.
  if (!value.IsString()) return std::nullopt;
  const char* begin = value.GetString();
  const char* end = begin + value.GetStringLength();
  T result{};
  const auto [ptr, error] = std::from_chars(begin, end, result);
  // The whole text must be used up. As an int32_t, 12.5 stops at the point and is refused, and
  // 2147483648 is refused as out of range rather than wrapped.
  if (error != std::errc() || ptr != end) return std::nullopt;
  return result;
}

// Fills `values` from a settings file; the fault that spoils the whole file
// in words, or empty. Keys whose values are bad are left out and listed in
// `badKeys`; the rest of the file still counts.
std::string parseSettings(const std::string& contents, std::map<std::string, StoredValue>* values,
                          std::vector<std::string>* badKeys) {
  rapidjson::Document document;
  if (const auto fault = parseJsonText(document, contents, JsonNumbers::AsStrings))
    return "is not valid JSON (" + fault->what + " at byte " + std::to_string(fault->offset) + ")";
  // The HasMember tests have to come first, because RapidJSON's operator[] asserts when the member
  // is missing.
  if (!document.IsObject() || !document.HasMember("version") || !document.HasMember("values") ||
      !document["values"].IsObject()) {
    return "does not hold a version and values";
  }
  // A version that is not an integer gives an empty optional, which also differs from
  // kFormatVersion and is refused here.
  if (parseNumber<int>(document["version"]) != kFormatVersion) return "has an unsupported version";
  // A key that occurs twice is visited twice, and the later good value replaces the earlier one.
  for (const auto& member : document["values"].GetObject()) {
    const std::string key(member.name.GetString(), member.name.GetStringLength());
    const rapidjson::Value& entry = member.value;
    std::optional<StoredValue> value;
    // Each entry is an object with exactly one member, type name to data, such as {"int": 120}. An
    // unknown type name, or data that does not fit its type, leaves `value` empty and makes the
    // key a bad one.
    if (entry.IsObject() && entry.MemberCount() == 1) {
      const auto& typeName = entry.MemberBegin()->name;
      const std::string type(typeName.GetString(), typeName.GetStringLength());
      const rapidjson::Value& data = entry.MemberBegin()->value;
      if (type == "bool" && data.IsBool()) {
        value = data.GetBool();
      } else if (type == "int") {
        if (auto number = parseNumber<int32_t>(data)) value = *number;
      } else if (type == "float") {
        if (auto number = parseNumber<float>(data)) value = *number;
      } else if (type == "string" && data.IsString()) {
        value = std::string(data.GetString(), data.GetStringLength());
      }
    }
    if (!value) {
      badKeys->push_back(key);
      continue;
    }
    (*values)[key] = std::move(*value);
  }
  // Empty means the file as a whole is usable; badKeys may still hold entries, so the caller has
  // to look at both.
  return {};
}

enum class ReadOutcome { Read, Missing, Failed, TooLarge };

// Appends the file to `contents`. `error` is filled only for Failed and TooLarge, and after those
// `contents` may hold a part of the file.
ReadOutcome readWholeFile(const std::string& path, std::string* contents, std::string* error) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    // Only a file that does not exist counts as Missing, the normal first run. Other failures,
    // such as denied permission, must not pass for an empty store, or a later flush would replace
    // a file that was never read.
    if (errno == ENOENT) return ReadOutcome::Missing;
    *error = errnoText();
    return ReadOutcome::Failed;
  }
  struct stat info;
  // Turns a large file away before reading any of it. A failing fstat is passed over because the
  // loop below checks the size again; a file of exactly 1048576 bytes is still accepted.
  if (::fstat(fd, &info) == 0 && static_cast<uint64_t>(info.st_size) > kMaxFileBytes) {
    *error = std::to_string(info.st_size) + " bytes";
    ::close(fd);
    return ReadOutcome::TooLarge;
  }
  char buffer[16384];
  for (;;) {
    const ssize_t count = ::read(fd, buffer, sizeof buffer);
    if (count == 0) break;
    if (count < 0) {
      // A signal interrupted the call before it read anything, so the read is simply repeated.
      if (errno == EINTR) continue;
      *error = errnoText();
      ::close(fd);
      return ReadOutcome::Failed;
    }
    contents->append(buffer, static_cast<size_t>(count));
    // It may grow while read.
    if (contents->size() > kMaxFileBytes) {
      *error = "more than " + std::to_string(kMaxFileBytes) + " bytes";
      ::close(fd);
      return ReadOutcome::TooLarge;
    }
  }
  ::close(fd);
  return ReadOutcome::Read;
}

// Temporary file in the same folder, synced, renamed over the target, then
// the folder synced so that the rename itself is durable.
bool writeFileAtomically(const std::string& path, const std::string& contents, std::string* error) {
  std::string folder = std::filesystem::path(path).parent_path().string();
  // A bare name such as "settings.json" has no parent path, yet the folder still has to be opened
  // for the sync below.
  if (folder.empty()) folder = ".";
  FileUtils::createDirectories(folder);

  // It lies next to the target because a rename cannot cross file systems. `open` removes
  // leftovers by this same suffix, so the two must stay alike.
  const std::string temporary = path + ".tmp";
  // The data must be on disk before the rename; otherwise a power loss could leave the real name
  // pointing at contents that were never written.
  if (!FileUtils::writeSyncedFile(temporary, contents.data(), contents.size(), error)) return false;
  if (::rename(temporary.c_str(), path.c_str()) != 0) {
    *error = "rename of " + temporary + " failed: " + errnoText();
    ::unlink(temporary.c_str());
    return false;
  }
  // By now `path` already names the new file. A failure from here on makes flush keep dirty_ set,
  // so the next flush writes the file again.
  const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // Some file systems cannot sync a folder (EINVAL); the rename is then as
  // durable as they make it.
  if (folderFd < 0 || (::fsync(folderFd) != 0 && errno != EINVAL)) {
    *error = "sync of folder " + folder + " failed: " + errnoText();
    if (folderFd >= 0) ::close(folderFd);
    return false;
  }
  ::close(folderFd);
  return true;
}

}  // namespace

SettingsStore& SettingsStore::instance() {
  static SettingsStore store;
  return store;
}

std::string SettingsStore::defaultPath() { return FileUtils::instance().writablePath() + "settings.json"; }

void SettingsStore::open(const std::string& path) {
  path_ = path;
  // Must be set before load: load can reach flush through keepValidValues, and flush calls
  // ensureOpen, which would otherwise open again without end.
  opened_ = true;
  dirty_ = false;
  corruptFileInPlace_ = false;
  values_.clear();
  reportedMismatches_.clear();
  // A save that was cut short (the process killed mid-write) leaves its
  // temporary file; the settings file itself is still the previous one.
  if (::unlink((path_ + ".tmp").c_str()) == 0)
    REEF_LOG_DEBUG("removed an unfinished save of %s", path_.c_str());
  load();
}

// The reference is to the member itself, so a later `open` changes the text it refers to.
const std::string& SettingsStore::path() {
  ensureOpen();
  return path_;
}

void SettingsStore::ensureOpen() {
  if (!opened_) open();
}

// A missing file leaves the store empty and not dirty, so no file is created until a value is set
// and flushed. The cases that break out of the switch share the ending below, which moves the file
// aside and logs `problem`.
void SettingsStore::load() {
  std::string contents;
  std::string problem;
  switch (readWholeFile(path_, &contents, &problem)) {
    case ReadOutcome::Missing:
      return;
    case ReadOutcome::Failed:
      problem = "cannot be read (" + problem + ")";
      break;
    case ReadOutcome::TooLarge:
      problem = "is too large to be a settings file (" + problem + ", at most " +
                std::to_string(kMaxFileBytes) + " are read)";
      break;
    case ReadOutcome::Read: {
      std::vector<std::string> badKeys;
      problem = parseSettings(contents, &values_, &badKeys);
      if (problem.empty() && badKeys.empty()) return;
      if (problem.empty()) {
        keepValidValues(badKeys);
        return;
      }
      values_.clear();
      break;
    }
  }
  // When this fails, errno from the failing call is still needed by the log line in the else
  // branch, so nothing that changes errno may come in between.
  const std::string asideName = keepAside();
  if (!asideName.empty()) {
    REEF_LOG_ERROR("settings file %s %s; kept aside as %s, the store starts empty", path_.c_str(),
                   problem.c_str(), asideName.c_str());
  } else {
    REEF_LOG_ERROR(
        "settings file %s %s; it cannot be kept aside (%s), so the store starts empty and will not "
        "be saved over it",
        path_.c_str(), problem.c_str(), errnoText().c_str());
  }
}

// The file is kept aside as it was, and the values that were good are
// written back at once, so the next launch reads them even if this one ends
// before anything else is saved.
void SettingsStore::keepValidValues(const std::vector<std::string>& badKeys) {
  std::string names;
  for (const std::string& key : badKeys) names += (names.empty() ? "" : ", ") + jsonString(key);
  const char* plural = badKeys.size() == 1 ? "" : "s";
  const std::string asideName = keepAside();
  // The good values then live in memory only. corruptFileInPlace_ is set by now, so a later flush
  // tries the move again before it writes.
  if (asideName.empty()) {
    REEF_LOG_ERROR(
        "settings file %s has a bad value for the key%s %s; those read as their defaults, the other %zu "
        "values are kept (the file cannot be kept aside (%s), so it will not be saved over)",
        path_.c_str(), plural, names.c_str(), values_.size(), errnoText().c_str());
    return;
  }
  REEF_LOG_ERROR(
      "settings file %s has a bad value for the key%s %s; those read as their defaults, the other %zu values "
      "are kept, the file as it was is kept aside as %s",
      path_.c_str(), plural, names.c_str(), values_.size(), asideName.c_str());
  // Loading does not mark the store dirty, and flush returns early on a store that is not, so the
  // flag is set by hand.
  dirty_ = true;
  flush();
}

// Tries the numbers upwards: with .corrupt-1 and .corrupt-2 present, the file becomes .corrupt-3.
// The outcome is also recorded in corruptFileInPlace_, which flush consults.
std::string SettingsStore::keepAside() {
  for (int n = 1;; ++n) {
    const std::string candidate = path_ + ".corrupt-" + std::to_string(n);
    struct stat info;
    // A rename would silently replace an existing file, so a taken name is skipped. lstat makes a
    // dangling symbolic link count as taken too.
    if (::lstat(candidate.c_str(), &info) == 0) continue;
    // Only ENOENT proves that the name is free. Another lstat error ends the search, since it
    // would probably come back for every further number and the loop has no other bound.
    if (errno != ENOENT || ::rename(path_.c_str(), candidate.c_str()) != 0) {
      corruptFileInPlace_ = true;
      return {};
    }
    corruptFileInPlace_ = false;
    return candidate;
  }
}

bool SettingsStore::flush() {
  ensureOpen();
  if (!dirty_) return true;
  // The move failed at load time and is tried again here, as the reason may have gone since.
  // Without it the rename in writeFileAtomically would destroy the file that could not be read.
  if (corruptFileInPlace_) {
    const std::string asideName = keepAside();
    if (asideName.empty()) {
      REEF_LOG_ERROR("cannot save settings file %s: the unreadable file there cannot be kept aside (%s)",
                     path_.c_str(), errnoText().c_str());
      return false;
    }
    REEF_LOG_DEBUG("settings file %s kept aside as %s", path_.c_str(), asideName.c_str());
  }
  std::string error;
  if (!writeFileAtomically(path_, serialize(), &error)) {
    REEF_LOG_ERROR("cannot save settings file %s: %s", path_.c_str(), error.c_str());
    return false;
  }
  // Cleared only after a successful write, so a failed flush is repeated by the next call.
  dirty_ = false;
  return true;
}

// Puts each value on a line of its own, such as "TotalGoldSum": {"int": 120}. The map is sorted,
// so equal contents give the same text whatever the order in which the values were set.
std::string SettingsStore::serialize() const {
  std::string text = "{\n  \"version\": " + std::to_string(kFormatVersion) + ",\n  \"values\": {";
  // Becomes ",\n" after the first value, so the commas stand between values and none follows the
  // last, which JSON forbids.
  const char* separator = "\n";
  for (const auto& [key, value] : values_) {
    // A RapidJSON writer takes a single root value, so every value gets a new writer and buffer.
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writeValue(writer, value);
    text += separator;
    text += "    " + jsonString(key) + ": {\"" + kTypeNames[value.index()] + "\": ";
    text.append(buffer.GetString(), buffer.GetSize());
    text += "}";
    separator = ",\n";
  }
  text += values_.empty() ? "}\n}\n" : "\n  }\n}\n";
  return text;
}

// Unlike serialize it drops the type names, so this text cannot be loaded back by parseSettings.
std::string SettingsStore::toJson() {
  ensureOpen();
  rapidjson::StringBuffer buffer;
  rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
  writer.StartObject();
  for (const auto& [key, value] : values_) {
    writer.Key(key.data(), static_cast<rapidjson::SizeType>(key.size()));
    writeValue(writer, value);
  }
  writer.EndObject();
  return std::string(buffer.GetString(), buffer.GetSize());
}

// All setters end here. Storing another type under an existing key replaces both value and type,
// and counts as a change.
void SettingsStore::store(const std::string& key, Value value) {
  ensureOpen();
  auto found = values_.find(key);
  if (found == values_.end()) {
    values_.emplace(key, std::move(value));
    dirty_ = true;
    return;
  }
  // Floats compare by their bits so that -0 and NaN payloads are kept.
  const bool same =
      found->second.index() == value.index() &&
      (std::holds_alternative<float>(value) ? std::bit_cast<uint32_t>(std::get<float>(value)) ==
                                                  std::bit_cast<uint32_t>(std::get<float>(found->second))
                                            : found->second == value);
  // An unchanged value leaves dirty_ alone, which saves a file write. With a plain == a NaN would
  // look changed on each call, and -0 over 0 would be lost as unchanged.
  if (same) return;
  found->second = std::move(value);
  dirty_ = true;
}

// T must be one of the variant's own types. Nothing is converted: an int read as a float gives the
// default, and the stored value stays untouched.
template <typename T>
T SettingsStore::read(const std::string& key, const T& defaultValue) {
  ensureOpen();
  auto found = values_.find(key);
  if (found == values_.end()) return defaultValue;
  if (const T* value = std::get_if<T>(&found->second)) return *value;
  // Finds the name of the wanted type through a default value of T: for float the variant index is
  // 2, which gives "float".
  reportTypeMismatch(key, found->second, kTypeNames[Value(T{}).index()]);
  return defaultValue;
}

void SettingsStore::reportTypeMismatch(const std::string& key, const Value& stored, const char* wanted) {
  // One line per key until the next `open`, because getters may run very often; a second mismatch
  // on the key is silent even if another type was asked for.
  if (!reportedMismatches_.insert(key).second) return;
  REEF_LOG_ERROR("settings key %s holds a %s, read as a %s; using the default", jsonString(key).c_str(),
                 kTypeNames[stored.index()], wanted);
}

bool SettingsStore::getBool(const std::string& key, bool defaultValue) { return read(key, defaultValue); }
int32_t SettingsStore::getInteger(const std::string& key, int32_t defaultValue) {
  return read(key, defaultValue);
}
float SettingsStore::getFloat(const std::string& key, float defaultValue) { return read(key, defaultValue); }
std::string SettingsStore::getString(const std::string& key, const std::string& defaultValue) {
  return read(key, defaultValue);
}

void SettingsStore::setBool(const std::string& key, bool value) { store(key, value); }
void SettingsStore::setInteger(const std::string& key, int32_t value) { store(key, value); }
void SettingsStore::setFloat(const std::string& key, float value) { store(key, value); }
void SettingsStore::setString(const std::string& key, const std::string& value) { store(key, value); }

std::optional<SettingsStore::Type> SettingsStore::typeOf(const std::string& key) {
  ensureOpen();
  const auto found = values_.find(key);
  if (found == values_.end()) return std::nullopt;
  // Type follows the variant's order.
  return static_cast<Type>(found->second.index());
}

bool SettingsStore::has(const std::string& key) {
  ensureOpen();
  return values_.count(key) != 0;
}

void SettingsStore::remove(const std::string& key) {
  ensureOpen();
  // Removing a key that is not there changes nothing, so it does not cause a write.
  if (values_.erase(key) != 0) dirty_ = true;
}

// Returns copies, so a caller can walk the list while setting or removing keys.
std::vector<std::string> SettingsStore::keys() {
  ensureOpen();
  std::vector<std::string> result;
  result.reserve(values_.size());
  for (const auto& entry : values_) result.push_back(entry.first);
  return result;
}

}  // namespace reef
