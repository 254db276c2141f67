/*
 * Turns a setting id into its key through a table indexed by the enum's values.
 */
#include "Entity/SaveMapping.h"

const char* const em_save_mapping[SAVE_ID_COUNT] = {"", "IS_SOUND_ON"};

const char* SaveMapping::getSaveKey(SAVE_ID id) {
  if (id < 0 || id >= SAVE_ID_COUNT) return "";
  return em_save_mapping[id];
}
