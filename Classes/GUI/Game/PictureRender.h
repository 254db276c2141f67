// The photo capture's picture of a character layer: an off-screen RGBA
// target of the window's size, centred on the window, with the layout drawn
// into it where it stands on screen.
#pragma once

#include "base/Math.h"

namespace reef {
class Node;
class RenderTexture;
}  // namespace reef

// Autoreleased; none (after one error line) when there is nothing to draw or
// no target can be made.
reef::RenderTexture* renderToPicture(reef::Node* root, float width, float height);
