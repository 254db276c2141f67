/*
 * Finds the play form near a character layer and puts a room's blemishes on that character. The
 * records come from the player's blemish list, pass through MonsterFactory and end as children of
 * the panel that panelFor picks. place then hands each widget to the tools of the form that
 * findPlayForm returned. The layer needs a parent before the search, or no form is found and no
 * tool gets the widgets.
 */
#include "GUI/Game/PersonMonsters.h"

#include "Entity/EntityMgr.h"
#include "Entity/Monster.h"
#include "Entity/MonsterList.h"
#include "Entity/Player.h"
#include "GUI/Game/GameForm.h"
#include "GUI/Game/Item/ItemBase.h"
#include "GUI/Game/Monster/MonsterBase.h"
#include "GUI/Game/Monster/MonsterFactory.h"
#include "scene/Node.h"

namespace person_monsters {

namespace {

// The cast passes over children that are not play forms; with WINDOW_NONE the first play form in
// child order wins.
GameForm* formAmong(reef::Node* parent, const reef::Node* except, int onlyWindow) {
  if (!parent) return nullptr;
  for (reef::Node* child : parent->getChildren()) {
    if (child == except) continue;
    auto* form = dynamic_cast<GameForm*>(child);
    if (form && (onlyWindow == WINDOW_NONE || form->getWindowId() == onlyWindow)) return form;
  }
  return nullptr;
}

}  // namespace

GameForm* findPlayForm(reef::Node* layer, int onlyWindow) {
  if (!layer || !layer->getParent()) return nullptr;
  reef::Node* parent = layer->getParent();
  if (GameForm* form = formAmong(parent, layer, onlyWindow)) return form;
  // One level up, the parent itself is skipped, since its children were searched just before.
  return formAmong(parent->getParent(), parent, onlyWindow);
}

int place(EGameRoom room, const std::function<reef::Node*(const Monster&)>& panelFor, const GameForm* form) {
  const Player* player = ::player();
  const MonsterList* list = player ? player->getMonsterList() : nullptr;
  const MonsterList::TypeMap* types = list ? list->getMonsterType(room) : nullptr;
  if (!types) return 0;
  int placed = 0;
  // Tools may drop records while they take widgets; walk a copy of the addresses.
  std::vector<const Monster*> records;
  for (const auto& [type, entries] : *types)
    for (const auto& record : entries) records.push_back(record.get());
  for (const Monster* record : records) {
    reef::Node* panel = panelFor(*record);
    if (!panel) continue;
    MonsterBase* widget = MonsterFactory::instance()->Create(record);
    if (!widget) continue;
    // Joins the panel before the tools see it, so no tool receives a widget without a parent.
    panel->addChild(widget, record->zorder);
    widget->setPosition(record->pos);
    widget->setVisible(true);
    ++placed;
    if (!form) continue;
    for (int itemType : record->itemTypes) {
      if (ItemBase* tool = form->getItem(itemType)) tool->addMonsterWidget(widget);
    }
  }
  return placed;
}

}  // namespace person_monsters
