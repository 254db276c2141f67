// A child's drag of a room tool: the tool picked up from the bar, then its
// tip, as the screen draws it, zigzagged over a place at an even speed.
#pragma once

#include "automation/AutomationDriver.h"
#include "base/Math.h"

class ItemBase;

namespace scenario {

// Where the tool's tip is drawn now: the middle of its trigger spot on the picture.
reef::Vec2 drawnTipOf(const ItemBase* item);

// Presses the tool's picture, zigzags its drawn tip over `box` (world) in
// `passes` passes lasting `frames` frames in all (from the bottom up, or from
// the top down), and lets go.
void zigzagOver(reef::AutomationDriver& driver, ItemBase* item, const reef::Rect& box, int frames, int passes,
                bool downwards = false);

}  // namespace scenario
