// A read-only zip archive of stored (uncompressed) entries, mapped into memory
// once and read in place: the asset pipeline's pack, laid out as an APK's
// assets folder ("assets/res/..."), or any zip of the built tree ("res/...").
//
// Opening reads the central directory only, checking every entry's bounds;
// entry names are then looked up without the "assets/" prefix an APK puts in
// front of them. A compressed asset ("assets/..." or "res/..."), encryption,
// several disks and zip64 are refused: the pipeline writes none, and reading
// in place needs stored bytes. An APK's other compressed files (classes.dex)
// are left out, so an APK itself can be the pack.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace reef {

class AssetPack {
 public:
  // None, with the reason in `error`, when the file cannot be mapped or is
  // not a sound archive of stored entries.
  static std::unique_ptr<AssetPack> open(const std::string& path, std::string* error);
  // The same over bytes the caller keeps alive as long as the pack.
  static std::unique_ptr<AssetPack> parse(const uint8_t* data, size_t size, std::string* error);
  ~AssetPack();
  AssetPack(const AssetPack&) = delete;
  AssetPack& operator=(const AssetPack&) = delete;

  // The entry's bytes inside the map; empty data() (nullptr) when there is no
  // such entry. `name` is relative and normal ("res/logo/a.png").
  std::span<const uint8_t> find(std::string_view name) const;
  bool contains(std::string_view name) const { return find(name).data() != nullptr; }
  // True when some entry lies under "name/".
  bool hasFolder(std::string_view name) const;
  size_t entryCount() const { return entries_.size(); }
  // Every entry's name, in no particular order.
  std::vector<std::string> entryNames() const;
  // The archive's size in bytes.
  size_t size() const { return size_; }

 private:
  AssetPack() = default;
  bool readDirectory(std::string* error);

  const uint8_t* data_ = nullptr;
  size_t size_ = 0;
  bool mapped_ = false;
  std::unordered_map<std::string, std::span<const uint8_t>> entries_;
  std::unordered_set<std::string> folders_;
};

}  // namespace reef
