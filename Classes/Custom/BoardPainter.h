// Where the painting boards draw: the live renderer (painting happens in
// touch handlers and scheduler callbacks, outside any visit).
#pragma once

namespace reef {
class Renderer;
}

class BoardPainter {
 public:
  // reef::Renderer::current(); none, after one error line per process, when
  // no renderer lives (no GL context yet).
  static reef::Renderer* renderer();
};
