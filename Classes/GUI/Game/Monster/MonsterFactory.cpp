/*
 * Chooses the widget class for a record by its type and hands out an initialised, autoreleased
 * widget or null. Create rejects bad records first, because the class choice reads the record
 * unchecked, then runs init before ownership passes to the autorelease pool.
 */
#include "GUI/Game/Monster/MonsterFactory.h"

#include "GUI/Game/Monster/MonsterChuifengji.h"
#include "GUI/Game/Monster/MonsterDouDou.h"
#include "GUI/Game/Monster/MonsterGeneral.h"
#include "GUI/Game/Monster/MonsterPaomo.h"
#include "GUI/Game/Monster/MonsterReplace.h"
#include "GUI/Game/Monster/MonsterShader.h"
#include "GUI/Game/Monster/MonsterShuidi.h"
#include "GUI/Game/Monster/MonsterShuizi.h"
#include "GUI/Game/Monster/MonsterTiepian.h"
#include "GUI/Game/Monster/MonsterYandai.h"
#include "base/Log.h"

namespace {

MonsterBase* newWidget(const Monster* record) {
  switch (record->type) {
    case MONSTER_TYPE_PAOMO_0:
    case MONSTER_TYPE_PAOMO_5:
      return new MonsterPaomo(record);
    case MONSTER_TYPE_SHADER_1:
    case MONSTER_TYPE_SHADER_4:
    case MONSTER_TYPE_SHADER_10:
    case MONSTER_TYPE_SHADER_19:
    case MONSTER_TYPE_SHADER_20:
    case MONSTER_TYPE_SHADER_21:
    case MONSTER_TYPE_SHADER_22:
    case MONSTER_TYPE_SHADER_23:
    case MONSTER_TYPE_SHADER_24:
    case MONSTER_TYPE_SHADER_25:
    case MONSTER_TYPE_SHADER_26:
      return new MonsterShader(record);
    case MONSTER_TYPE_CHUIFENGJI_2:
      return new MonsterChuifengji(record);
    case MONSTER_TYPE_SHUIZI_6:
      return new MonsterShuizi(record);
    case MONSTER_TYPE_SHUIDI_7:
      return new MonsterShuidi(record);
    case MONSTER_TYPE_DOUDOU_8:
      return new MonsterDouDou(record);
    case MONSTER_TYPE_TIEPIAN_11:
      return new MonsterTiepian(record);
    case MONSTER_TYPE_YANDAI_13:
      return new MonsterYandai(record);
    case MONSTER_TYPE_REPLACE_17:
    case MONSTER_TYPE_REPLACE_18:
      return new MonsterReplace(record);
    default:
      // Types from 27 to 39 share the replaceable class; whatever the switch and this range do not
      // name gets a general blemish, so a new kind needs its own case here.
      if (record->type >= MONSTER_TYPE_REPLACE_27 && record->type <= MONSTER_TYPE_REPLACE_39) {
        return new MonsterReplace(record);
      }
      return new MonsterGeneral(record);
  }
}

}  // namespace

MonsterBase* MonsterFactory::Create(const Monster* record) {
  if (!record || record->type == MONSTER_TYPE_NONE || record->type == MONSTER_TYPE_COUNT) {
    reef::logAssertion(kSourcePath, "Create", kCreateLine);
    return nullptr;
  }
  MonsterBase* widget = newWidget(record);
  if (!widget->init()) {
    // The failed widget is not yet in the autorelease pool, so this release gives up the reference
    // that came from new.
    widget->release();
    reef::logAssertion(kSourcePath, "Create", kCreateLine);
    return nullptr;
  }
  // Callers have to add the widget to a parent or retain it before the pool is drained.
  widget->autorelease();
  return widget;
}
