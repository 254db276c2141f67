// Setting keys named by id, for the few settings stored through SaveManage.
#pragma once

#include <cstdint>

enum SAVE_ID : int32_t {
  SAVE_ID_NONE = 0,  // no key
  IS_SOUND_ON = 1,   // "IS_SOUND_ON"
  SAVE_ID_COUNT = 2,
};

// Key texts indexed by SAVE_ID.
extern const char* const em_save_mapping[SAVE_ID_COUNT];

class SaveMapping {
 public:
  // The key text of `id`; empty for SAVE_ID_NONE and unknown ids.
  static const char* getSaveKey(SAVE_ID id);
};
