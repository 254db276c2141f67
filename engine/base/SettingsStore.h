// The key-value settings store: a flat map from text keys to booleans, 32-bit
// integers, floats and texts, kept in one JSON file (docs/formats/settings.md).
//
// Usage:
//   auto& store = reef::SettingsStore::instance();
//   store.setInteger("TotalGoldSum", 120);
//   store.flush();                          // written to disk now, atomically
//   int gold = store.getInteger("TotalGoldSum", -1);
//
// The game's store binds itself to writablePath() + "settings.json" on first
// use unless `open` bound another file before. Changes live in memory until
// `flush`, which replaces the file atomically, so a crash or power loss leaves
// either the old or the new file, never a broken one (an unfinished
// "<file>.tmp" is removed at open). A file that cannot be read back (not
// JSON, nested too deeply, or larger than 1 MiB, which the game never
// writes) is logged once, kept aside as "<file>.corrupt-<n>" and the store
// starts empty; a file
// with some bad values is kept aside the same way, but the store keeps every
// good value (and saves them at once) and only the bad keys read as their
// defaults. Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

namespace reef {

class SettingsStore {
 public:
  // The game's store. Tests may make stores of their own.
  static SettingsStore& instance();
  static std::string defaultPath();

  SettingsStore() = default;
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  // Binds the store to `path` and loads it, dropping unflushed changes.
  void open(const std::string& path = defaultPath());
  const std::string& path();

  // A missing key, or one stored with another type, reads as the default.
  bool getBool(const std::string& key, bool defaultValue = false);
  int32_t getInteger(const std::string& key, int32_t defaultValue = 0);
  float getFloat(const std::string& key, float defaultValue = 0.0f);
  std::string getString(const std::string& key, const std::string& defaultValue = {});

  void setBool(const std::string& key, bool value);
  void setInteger(const std::string& key, int32_t value);
  void setFloat(const std::string& key, float value);
  void setString(const std::string& key, const std::string& value);

  enum class Type { Bool, Integer, Float, String };
  // The type of the stored value, none when the key is missing.
  std::optional<Type> typeOf(const std::string& key);

  bool has(const std::string& key);
  void remove(const std::string& key);
  // Every key, in byte order.
  std::vector<std::string> keys();

  // Writes the file if anything changed since the last flush; false (logged)
  // when it could not be written, the previous file then stays as it was.
  bool flush();

  // Every value as one JSON object text, key -> plain JSON value (floats that
  // are not finite as the texts "inf", "-inf", "nan"); for the automation dump.
  std::string toJson();

 private:
  using Value = std::variant<bool, int32_t, float, std::string>;

  void ensureOpen();
  void load();
  void keepValidValues(const std::vector<std::string>& badKeys);
  // Renames the file at the path to the first free "<path>.corrupt-<n>";
  // empty when it cannot.
  std::string keepAside();
  void store(const std::string& key, Value value);
  template <typename T>
  T read(const std::string& key, const T& defaultValue);
  void reportTypeMismatch(const std::string& key, const Value& stored, const char* wanted);
  std::string serialize() const;

  std::string path_;
  bool opened_ = false;
  bool dirty_ = false;
  // A file that could not be loaded and is not moved aside yet; flush must
  // not replace it.
  bool corruptFileInPlace_ = false;
  std::map<std::string, Value> values_;
  std::set<std::string> reportedMismatches_;
};

}  // namespace reef
