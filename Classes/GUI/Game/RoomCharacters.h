// The room scene's and the play form's calls on the heroine (PersonLayer,
// WINDOW_PERSON) and the boy (PersonboyLayer, WINDOW_PERSON_BOY), in one
// place. Each does nothing for a null form or one of another kind.
#pragma once

#include "Entity/GameTypes.h"
#include "base/Math.h"

class Form;
namespace reef {
class Node;
}

namespace room_characters {

void setExpression(Form* person, int expression);
void showCheckMark(Form* person, bool show);
void showRequestBubble(Form* person, bool show);
// The heroine's own dress goes when an outfit is chosen.
void hideDefaultDress(Form* person);
void place(Form* person, reef::Vec2 designPos, float scale);
void moveTo(Form* person, reef::Vec2 designPos, float scale);
void addMonsters(Form* person, EGameRoom room);
// Bobbing and blinking.
void playIdle(Form* person, bool on);
// The sea creatures.
void showCreatures(Form* person, bool on);
// The root of the heroine's layout, where the photo props 202 go.
reef::Node* layoutRoot(Form* person);

void placeBoy(Form* boy, reef::Vec2 designPos, float scale);
void moveBoyTo(Form* boy, reef::Vec2 designPos, float scale);
void addBoyMonsters(Form* boy, EGameRoom room);

}  // namespace room_characters
