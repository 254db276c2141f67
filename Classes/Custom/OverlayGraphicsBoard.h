// A stack of painting boards shown on top of each other, bottom first. Each
// new colour or pattern lays a new board (mode 3, Stencil) on top, so earlier
// strokes stay visible under the new ones. Painting goes to the topmost
// board; erasing collapses the stack to the topmost board and rubs it out.
//
// Points are given in the overlay's parent space; with the overlay's anchor
// A, position P and the topmost picture's size s, a point reaches the board
// as p - (P - s * A). Every board is a child of the overlay.
#pragma once

#include <string>
#include <vector>

#include "Custom/GraphicsBoard.h"
#include "base/Math.h"
#include "base/Ref.h"
#include "scene/Node.h"

class OverlayGraphicsBoard : public reef::Node {
 public:
  // Slow clearing of the whole stack: the fade, then the removal.
  static constexpr float kSlowClearDuration = 1.2f;
  static constexpr float kSlowClearRemovalDelay = 1.3f;

  // None when the first board cannot be made.
  static OverlayGraphicsBoard* Create(const std::string& nativeFile, const std::string& brushFile,
                                      const reef::Color4B& colour, bool flag);
  ~OverlayGraphicsBoard() override;

  // The body of Create on an existing overlay; false when the board cannot be made.
  bool Init(const std::string& nativeFile, const std::string& brushFile, const reef::Color4B& colour,
            bool flag);

  // Lays a new board on top; none (the stack unchanged) when it cannot be made.
  GraphicsBoard* ChangeGraphicsBoard(const std::string& nativeFile, const std::string& brushFile,
                                     const reef::Color4B& colour, bool flag);
  // Lays an empty board on top, for CopyFrom.
  GraphicsBoard* ChangeGraphicsBoardNull();
  // Whether name is the picture of the latest board made from files.
  bool IsCurrentNative(const std::string& name) const { return name == nativeName_; }
  GraphicsBoard* getLatestGraphicsBoard() const;
  const std::vector<reef::RefPtr<GraphicsBoard>>& boards() const { return boards_; }

  void BrushClick(reef::Vec2 point);
  void BrushMove(reef::Vec2 from, reef::Vec2 to);
  // Keeps only the topmost board and strokes on it with its eraser.
  void EraserMove(reef::Vec2 from, reef::Vec2 to);
  void SetBrush(reef::Sprite* sprite, const reef::Color4B& colour);
  void SetEraser(reef::Sprite* sprite, bool fillFirst);

  void ClearGraphicsBoards();
  // Fades every board out over 1.2 s, then removes them all 1.3 s after the call.
  void ClearGraphicsBoardsSlowly();
  void CopyFrom(const OverlayGraphicsBoard* other);

  const char* typeName() const override { return "OverlayGraphicsBoard"; }

 protected:
  OverlayGraphicsBoard() = default;

 private:
  GraphicsBoard* addBoard(GraphicsBoard* board);
  // A point of the parent's space in the topmost board's terms.
  reef::Vec2 toBoardPoint(const GraphicsBoard* board, reef::Vec2 point) const;
  void removeBoards();

  // Each board is also a child of the overlay.
  std::vector<reef::RefPtr<GraphicsBoard>> boards_;
  std::string nativeName_;
};
