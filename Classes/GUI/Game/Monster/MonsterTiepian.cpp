/*
 * Keeps a stick-and-fall cycle on one image, with m_bShown set from the hit that sticks it until
 * the reset after its fall. fallOff takes the follow-up step as a callback, so a touch, a new
 * sub-menu choice and a status reset share one animation and differ in what runs at its end.
 */
#include "GUI/Game/Monster/MonsterTiepian.h"

#include "Entity/ItemSubMenu.h"
#include "GUI/Game/Item/ItemBase.h"
#include "GUI/Game/Item/PersonToolHooks.h"
#include "Sound/SoundManage.h"
#include "actions/CallFunc.h"
#include "actions/FadeOut.h"
#include "actions/MoveBy.h"
#include "actions/Sequence.h"
#include "actions/Spawn.h"
#include "base/Log.h"
#include "ui/ImageView.h"

namespace {
constexpr int kChangeMonsterAfterLine = 191;
const reef::Vec2 kFallOffset(0, -100);
}  // namespace

bool MonsterTiepian::init() {
  if (!MonsterBase::init()) return false;
  m_bShown = false;
  if (m_pImage) {
    m_pImage->addTouchEventListener([this](reef::Ref*, reef::ui::Widget::TouchEventType type) {
      if (type != reef::ui::Widget::TouchEventType::Began) return;
      SoundManage::instance()->playSound(SoundMapping::SOUND_EFFECT_DIAOLUO, false);
      if (PersonToolHooks* person = ItemBase::personHooks())
        person->onToolMoment(ITEM_TYPE_TIEPIAN_13, ToolMoment::Removed);
      fallOff([this] { RefreshMonster(); });
    });
  }
  return true;
}

void MonsterTiepian::onHitStart(ItemBase* tool, EGameItemHitProcessId process) {
  if (!acceptHit(tool)) return;
  if (process != HIT_PROCESS_STICK || m_bShown) return;
  m_bShown = true;
  m_pImage->setVisible(true);
  m_pImage->setTouchEnabled(true);
  m_nProgress = 1;
}

void MonsterTiepian::ChangeMonsterImage(int subMenuId) {
  // Stored first because a showing patch must finish falling before changeMonsterAfter reads the
  // id back and loads the picture; with no patch showing, that happens at once.
  m_nSubMenuId = subMenuId;
  if (m_bShown) {
    fallOff([this] { changeMonsterAfter(); });
  } else {
    changeMonsterAfter();
  }
}

void MonsterTiepian::changeMonsterAfter() {
  if (const ItemSubMenu* entry = subMenuEntry(m_nSubMenuId)) {
    if (m_pImage) m_pImage->loadTexture(entry->image);
  } else {
    reef::logAssertion(kSourcePath, "changeMonsterAfter", kChangeMonsterAfterLine);
  }
  RefreshMonster();
}

void MonsterTiepian::initMonsterStatus() {
  if (m_bShown) fallOff([this] { RefreshMonster(); });
}

void MonsterTiepian::RefreshMonster() { resetImage(); }

void MonsterTiepian::fallOff(std::function<void()> then) {
  if (!m_pImage) return;
  // Drops an earlier fall together with its callback, so only the newest follow-up runs. With
  // touch off, a patch already falling cannot be touched again.
  m_pImage->stopAllActions();
  m_pImage->setTouchEnabled(false);
  m_pImage->runAction(
      reef::Sequence::create(reef::Spawn::create(reef::MoveBy::create(kFallDuration, kFallOffset),
                                                 reef::FadeOut::create(kFallDuration)),
                             reef::CallFunc::create(std::move(then))));
}
