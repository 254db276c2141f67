// The game's JSON configuration files: the input is read through the
// configuration centre as "res/Config/Item.json" and as the message texts;
// every record list is built from it, as if each file held it, and the
// records are looked up and removed as the game does. (Player::init builds
// the same lists from the same reader, one file each; reading ten files per
// input would cost more than the lists themselves.)
#include "Entity/AniList.h"
#include "Entity/CommonDataList.h"
#include "Entity/ConfigDataCenter.h"
#include "Entity/DialogTextDataList.h"
#include "Entity/ItemList.h"
#include "Entity/ItemSubMenuList.h"
#include "Entity/JsonReader.h"
#include "Entity/LuckyList.h"
#include "Entity/MonsterList.h"
#include "Entity/RandomDataList.h"
#include "Entity/RoleList.h"
#include "FuzzInput.h"
#include "base/FileUtils.h"

namespace {

template <typename List, typename Lookup>
void buildAndLookUp(const rapidjson::Value& document, Lookup lookup) {
  List list(document);
  for (int id = -1; id <= 200; ++id) lookup(list, id);
}

void readItems(const rapidjson::Value& document) {
  buildAndLookUp<ItemList>(document, [](const ItemList& list, int id) {
    const Item* item = list.getItemByID(id);
    if (!item) return;
    for (int slot = ITEM_ANI_TOUCH; slot <= ITEM_ANI_RELEASE + 1; ++slot)
      item->getAniID(static_cast<EItemAniType>(slot));
    int loop = 0;
    for (int slot = ITEM_SOUND_TOUCH; slot <= ITEM_SOUND_DROP + 1; ++slot) {
      item->getSoundID(static_cast<EItemSoundType>(slot), loop);
    }
  });
}

void readMonsters(const rapidjson::Value& document) {
  MonsterList monsters;
  monsters.initMonsterList(document);
  for (int room = ROOM_SPA; room <= ROOM_SPA + 5; ++room) {
    const MonsterList::TypeMap* types = monsters.getMonsterType(room);
    if (!types) continue;
    std::vector<std::pair<int, int>> typesAndIds;
    for (const auto& [type, records] : *types) {
      for (const auto& record : records) typesAndIds.emplace_back(type, record->id);
    }
    for (const auto& [type, id] : typesAndIds) {
      monsters.removeMonster(monsters.getMonster(room, type, id));
      monsters.removeMonster(room, type, id);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  reef::FileUtils::instance().setResourceRoot(reef::fuzz::scratchFolder() + "game");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  reef::fuzz::startInput();
  for (const char* file : {ConfigDataCenter::kItemFile, ConfigDataCenter::kMessageBoxFile}) {
    reef::fuzz::writeScratchFile(std::string("game/") + file, data, size);
  }
  JsonReader::instance()->purgeAll();
  ConfigDataCenter* config = ConfigDataCenter::instance();
  const rapidjson::Document& document = config->item();
  readItems(document);
  readMonsters(document);
  buildAndLookUp<AniList>(document, [](const AniList& list, int id) { list.getAniByID(id); });
  buildAndLookUp<RoleList>(document, [](const RoleList& list, int id) { list.getRoleByID(id); });
  buildAndLookUp<CommonDataList>(document,
                                 [](const CommonDataList& list, int id) { list.getCommonDataByID(id); });
  buildAndLookUp<RandomDataList>(document,
                                 [](const RandomDataList& list, int id) { list.getRandomDataByID(id); });
  buildAndLookUp<DialogTextDataList>(
      document, [](const DialogTextDataList& list, int id) { list.getDialogTextDataByID(id); });
  buildAndLookUp<ItemSubMenuList>(document,
                                  [](const ItemSubMenuList& list, int id) { list.getItemSubMenuByID(id); });
  buildAndLookUp<LuckyList>(document, [](const LuckyList& list, int id) { list.getLuckyByID(id); });
  config->messageBox();
  return 0;
}
