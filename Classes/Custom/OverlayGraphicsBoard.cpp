/*
 * Keeps boards_ and the node's children in step: addBoard enters a board in both, and the removal
 * paths take it out of both. Brush and eraser calls pick the last entry, shift their points into
 * its space and forward to it. Clearing is either immediate or put off by a callback scheduled
 * under kRemovalKey. CopyFrom rebuilds another overlay's stack from empty boards that are then
 * filled one by one.
 */
#include "Custom/OverlayGraphicsBoard.h"

#include "base/Log.h"

using reef::Color4B;
using reef::Size;
using reef::Vec2;

namespace {

constexpr const char* kSourcePath = "Classes/Custom/GraphicsBoard";
constexpr int kBrushClickLine = 612;
constexpr int kBrushMoveLine = 625;
constexpr int kSetBrushLine = 660;
constexpr int kSetEraserLine = 671;
constexpr const char* kRemovalKey = "ClearGraphicsBoards";

}  // namespace

OverlayGraphicsBoard* OverlayGraphicsBoard::Create(const std::string& nativeFile,
                                                   const std::string& brushFile, const Color4B& colour,
                                                   bool flag) {
  auto* overlay = new OverlayGraphicsBoard();
  return reef::autoreleasedIfInitialized(
      overlay, overlay->init() && overlay->Init(nativeFile, brushFile, colour, flag));
}

OverlayGraphicsBoard::~OverlayGraphicsBoard() { removeBoards(); }

bool OverlayGraphicsBoard::Init(const std::string& nativeFile, const std::string& brushFile,
                                const Color4B& colour, bool flag) {
  return ChangeGraphicsBoard(nativeFile, brushFile, colour, flag) != nullptr;
}

GraphicsBoard* OverlayGraphicsBoard::ChangeGraphicsBoard(const std::string& nativeFile,
                                                         const std::string& brushFile, const Color4B& colour,
                                                         bool flag) {
  GraphicsBoard* board = GraphicsBoard::Create(nativeFile, brushFile, BOARD_MODE_STENCIL, colour, flag);
  if (!board) return nullptr;
  // Set only once the board exists, so a failed creation leaves the old name in place along with
  // the old stack.
  nativeName_ = nativeFile;
  return addBoard(board);
}

GraphicsBoard* OverlayGraphicsBoard::ChangeGraphicsBoardNull() {
  // nativeName_ is left alone here; CopyFrom sets it after all its boards are laid.
  GraphicsBoard* board = GraphicsBoard::Create();
  return board ? addBoard(board) : nullptr;
}

GraphicsBoard* OverlayGraphicsBoard::addBoard(GraphicsBoard* board) {
  addChild(board);
  boards_.emplace_back(board);
  return board;
}

GraphicsBoard* OverlayGraphicsBoard::getLatestGraphicsBoard() const {
  return boards_.empty() ? nullptr : boards_.back().get();
}

Vec2 OverlayGraphicsBoard::toBoardPoint(const GraphicsBoard* board, Vec2 point) const {
  // A board without a picture counts as size zero, so only the overlay's position is subtracted.
  const Size size = board->native_sprite() ? board->native_sprite()->getContentSize() : Size();
  const Vec2 anchor = getAnchorPoint();
  // A pure shift by the picture's lower corner. With position (300, 400), anchor (0.5, 0.5) and
  // size 200 x 100 the corner is (200, 350), so the point (250, 380) becomes (50, 30).
  return point - (getPosition() - Vec2(size.width * anchor.x, size.height * anchor.y));
}

void OverlayGraphicsBoard::BrushClick(Vec2 point) {
  GraphicsBoard* board = getLatestGraphicsBoard();
  if (!board) {
    reef::logAssertion(kSourcePath, "BrushClick", kBrushClickLine);
    return;
  }
  board->BrushClick(toBoardPoint(board, point));
}

void OverlayGraphicsBoard::BrushMove(Vec2 from, Vec2 to) {
  GraphicsBoard* board = getLatestGraphicsBoard();
  if (!board) {
    reef::logAssertion(kSourcePath, "BrushMove", kBrushMoveLine);
    return;
  }
  board->BrushMove(toBoardPoint(board, from), toBoardPoint(board, to));
}

void OverlayGraphicsBoard::EraserMove(Vec2 from, Vec2 to) {
  if (boards_.empty()) return;
  // Held separately because the vector is rewritten below while this board must survive.
  reef::RefPtr<GraphicsBoard> top = boards_.back();
  // Stops before the last entry: of three boards, 0 and 1 lose their parent. On later moves of the
  // same stroke only one board is left and nothing is removed.
  for (size_t i = 0; i + 1 < boards_.size(); ++i) removeChild(boards_[i].get());
  boards_.assign(1, top);
  // The same board call as for painting; the eraser is chosen separately through SetEraser.
  top->BrushMove(toBoardPoint(top.get(), from), toBoardPoint(top.get(), to));
}

void OverlayGraphicsBoard::SetBrush(reef::Sprite* sprite, const Color4B& colour) {
  GraphicsBoard* board = getLatestGraphicsBoard();
  if (!board) {
    reef::logAssertion(kSourcePath, "SetBrush", kSetBrushLine);
    return;
  }
  board->SetBrush(sprite, colour);
}

void OverlayGraphicsBoard::SetEraser(reef::Sprite* sprite, bool fillFirst) {
  GraphicsBoard* board = getLatestGraphicsBoard();
  if (!board) {
    reef::logAssertion(kSourcePath, "SetEraser", kSetEraserLine);
    return;
  }
  board->SetEraser(sprite, fillFirst);
}

void OverlayGraphicsBoard::removeBoards() {
  for (const auto& board : boards_) {
    // Skips a board that has already been detached or moved to another parent.
    if (board->getParent() == this) removeChild(board.get());
  }
  boards_.clear();
}

void OverlayGraphicsBoard::ClearGraphicsBoards() {
  // Cancels a pending slow clear, which would otherwise fire later and remove boards laid since.
  unschedule(kRemovalKey);
  removeBoards();
  nativeName_.clear();
}

void OverlayGraphicsBoard::ClearGraphicsBoardsSlowly() {
  for (const auto& board : boards_) {
    if (board->render_texture()) board->ClearRenderTextureSlowly(kSlowClearDuration);
  }
  // The 1.3 s delay leaves 0.1 s after the 1.2 s fade. Until then the boards stay in boards_ and
  // still receive strokes, and a board laid meanwhile is removed with the rest.
  scheduleOnce([this](float) { ClearGraphicsBoards(); }, kSlowClearRemovalDelay, kRemovalKey);
}

void OverlayGraphicsBoard::CopyFrom(const OverlayGraphicsBoard* other) {
  // Copying from itself must stop here, since the clear below would empty the source.
  if (!other || other == this) return;
  ClearGraphicsBoards();
  for (const auto& board : other->boards_) {
    if (GraphicsBoard* copy = ChangeGraphicsBoardNull()) copy->CopyFrom(board.get());
  }
  // Comes last because ClearGraphicsBoards has emptied the name.
  nativeName_ = other->nativeName_;
}
