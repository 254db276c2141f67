// Settings files: loading, every value read back, then a save and a reload
// that must give the same values.
#include <cstdio>
#include <cstdlib>

#include "FuzzInput.h"
#include "base/SettingsStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  reef::fuzz::startInput();
  reef::fuzz::clearScratchFolder();
  const std::string path = reef::fuzz::writeScratchFile("settings/settings.json", data, size);
  reef::SettingsStore store;
  store.open(path);
  for (const std::string& key : store.keys()) {
    store.getBool(key);
    store.getInteger(key);
    store.getFloat(key);
    store.getString(key);
  }
  // A change makes the store write its file; the reload must read every value back.
  store.setInteger("fuzz.saved", store.getInteger("fuzz.saved") == 1 ? 2 : 1);
  if (!store.flush()) return 0;
  reef::SettingsStore reloaded;
  reloaded.open(path);
  if (reloaded.toJson() != store.toJson()) {
    std::fprintf(stderr, "settings changed in a save and reload:\n%s\n%s\n", store.toJson().c_str(),
                 reloaded.toJson().c_str());
    std::abort();
  }
  return 0;
}
