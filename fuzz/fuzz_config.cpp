// The game's JSON configuration files: one input serves as every file under
// "res/Config/"; the player profile builds its record lists from them, the
// room's blemish list and the message texts are read, and the records are
// looked up as the game does.
#include "Entity/AniList.h"
#include "Entity/ConfigDataCenter.h"
#include "Entity/ItemList.h"
#include "Entity/JsonReader.h"
#include "Entity/MonsterList.h"
#include "Entity/Player.h"
#include "FuzzInput.h"
#include "base/FileUtils.h"
#include "base/Ref.h"
#include "base/SettingsStore.h"

namespace {

constexpr const char* kConfigFiles[] = {
    ConfigDataCenter::kCommonDataFile, ConfigDataCenter::kItemSubMenuFile,
    ConfigDataCenter::kItemFile,       ConfigDataCenter::kAnimationFile,
    ConfigDataCenter::kRoleFile,       ConfigDataCenter::kRandomDataFile,
    ConfigDataCenter::kLuckyFile,      ConfigDataCenter::kDialogTextDataFile,
    ConfigDataCenter::kMonsterFile,    ConfigDataCenter::kMessageBoxFile};

void lookUpRecords(const Player& player) {
  for (int id = -1; id <= kItemTypeCount; ++id) {
    if (const Item* item = player.getItemList()->getItemByID(id)) {
      for (int slot = ITEM_ANI_TOUCH; slot <= ITEM_ANI_RELEASE + 1; ++slot) {
        player.getSpine(item->getAniID(static_cast<EItemAniType>(slot)));
      }
      int loop = 0;
      for (int slot = ITEM_SOUND_TOUCH; slot <= ITEM_SOUND_DROP + 1; ++slot) {
        item->getSoundID(static_cast<EItemSoundType>(slot), loop);
      }
    }
    player.getFilePath(id);
    player.getIconResByID(id);
  }
  player.getCurrRole();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  reef::FileUtils::instance().setResourceRoot(reef::fuzz::scratchFolder() + "game");
  reef::SettingsStore::instance().open(reef::fuzz::scratchFolder() + "settings.json");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  reef::fuzz::startInput();
  for (const char* file : kConfigFiles) reef::fuzz::writeScratchFile(std::string("game/") + file, data, size);
  JsonReader::instance()->purgeAll();

  auto* player = new Player();
  player->init();
  for (int role = ROLE_NONE; role <= ROLE_CUSTOMER_2; ++role) {
    player->customerId = role;
    lookUpRecords(*player);
  }
  player->getMonsterList()->initMonsterList(ConfigDataCenter::instance()->monster(player->customerId));
  ConfigDataCenter::instance()->messageBox();
  player->release();
  reef::AutoreleasePool::instance().drain();
  return 0;
}
