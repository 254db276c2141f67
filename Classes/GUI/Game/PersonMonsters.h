// Puts a room's blemishes on a character layer, as the heroine and the boy
// both do: every record of the room from the profile's blemish list, in
// ascending type and list order, built by MonsterFactory, added to the panel
// the caller picks with the record's Zorder at its Pos, and handed to the
// tools of its ItemType list on the room's play form.
#pragma once

#include <functional>

#include "Entity/GameTypes.h"

namespace reef {
class Node;
}

class GameForm;
class Monster;

namespace person_monsters {

// The room's play form next to `layer`: among the children of the layer's
// parent and grandparent (the room scene's grid node and the scene); none
// when there is none. With `onlyWindow` other than -1, only a form of that id.
GameForm* findPlayForm(reef::Node* layer, int onlyWindow = -1);

// Places the blemishes; a record whose panel is none is skipped. Returns how
// many were placed. `form` may be none: the blemishes are then only shown.
int place(EGameRoom room, const std::function<reef::Node*(const Monster&)>& panelFor, const GameForm* form);

}  // namespace person_monsters
