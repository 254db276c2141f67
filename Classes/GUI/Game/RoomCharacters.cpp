#include "GUI/Game/RoomCharacters.h"

#include "GUI/Form.h"
#include "ui/Helper.h"

// The heroine and the boy are not in this build yet: the calls that need
// their classes do nothing, the ones that only need their layouts work.
namespace room_characters {

void setExpression(Form*, int) {}
void showCheckMark(Form*, bool) {}
void showRequestBubble(Form*, bool) {}

void hideDefaultDress(Form* person) {
  if (!person) return;
  if (reef::Node* dress = reef::ui::seekNodeByName(person->getLayoutRoot(), "defaultDress"))
    dress->setVisible(false);
}

void place(Form*, reef::Vec2, float) {}
void moveTo(Form*, reef::Vec2, float) {}
void addMonsters(Form*, EGameRoom) {}
void playIdle(Form*, bool) {}
void showCreatures(Form*, bool) {}
reef::Node* layoutRoot(Form* person) { return person ? person->getLayoutRoot() : nullptr; }
void placeBoy(Form*, reef::Vec2, float) {}
void moveBoyTo(Form*, reef::Vec2, float) {}
void addBoyMonsters(Form*, EGameRoom) {}

}  // namespace room_characters
