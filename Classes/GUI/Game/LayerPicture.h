// The photo capture's picture of a room layer: a window-sized RGBA target,
// centred on the window, holding the layer drawn where it stands on screen.
#pragma once

namespace reef {
class Node;
}

// Autoreleased; none (after one error line) with nothing to draw or no renderer.
reef::Node* renderLayerPicture(reef::Node* root);
