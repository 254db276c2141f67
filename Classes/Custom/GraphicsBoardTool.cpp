/*
 * Keeps a last-in, first-out stack of pictures of one board's mask. PushRender reads the mask back
 * into a sprite, and PopRender takes the newest sprite off the stack and gives it to the board's
 * ReplaceDisplay. Each pop uses up its snapshot, so undoing several strokes needs one push before
 * each of them.
 */
#include "Custom/GraphicsBoardTool.h"

#include "Custom/BoardPainter.h"
#include "base/Log.h"
#include "render/Image.h"
#include "render/Renderer.h"
#include "render/Texture2D.h"

namespace {

constexpr const char* kSourcePath = "Classes/Custom/GraphicsBoard";
constexpr int kInitLine = 717;
constexpr int kPushRenderLine = 730;
constexpr int kPopRenderLine = 741;

}  // namespace

GraphicsBoardTool* GraphicsBoardTool::Create(GraphicsBoard* board) {
  auto* tool = new GraphicsBoardTool();
  tool->Init(board);
  tool->autorelease();
  return tool;
}

GraphicsBoardTool::~GraphicsBoardTool() = default;

bool GraphicsBoardTool::Init(GraphicsBoard* board) {
  snapshots_.clear();
  board_ = board;
  if (!board) reef::logAssertion(kSourcePath, "Init", kInitLine);
  return true;
}

void GraphicsBoardTool::PushRender() {
  reef::Renderer* renderer = BoardPainter::renderer();
  reef::RenderTexture* mask = board_ ? board_->render_texture() : nullptr;
  reef::Sprite* snapshot = nullptr;
  if (mask && renderer) {
    // Flipped read-back, drawn back unflipped by ReplaceDisplay: the rows come home in order.
    const reef::Image image = mask->newImage(*renderer, true);
    if (reef::Texture2D* texture = reef::Texture2D::createWithImage(image)) {
      snapshot = reef::Sprite::createWithTexture(texture);
    }
  }
  // A missing board, mask, renderer or texture ends here with nothing pushed, so the next pop
  // would restore an older state.
  if (!snapshot) {
    reef::logAssertion(kSourcePath, "PushRender", kPushRenderLine);
    return;
  }
  snapshots_.emplace_back(snapshot);
}

void GraphicsBoardTool::PopRender() {
  if (snapshots_.empty()) return;
  // This reference keeps the sprite alive once pop_back has dropped the stack's own.
  reef::RefPtr<reef::Sprite> snapshot = snapshots_.back();
  snapshots_.pop_back();
  if (!snapshot || !board_) {
    reef::logAssertion(kSourcePath, "PopRender", kPopRenderLine);
    return;
  }
  board_->ReplaceDisplay(snapshot.get());
}

void GraphicsBoardTool::ClearRenders(bool clearBoard) {
  snapshots_.clear();
  if (clearBoard && board_ && board_->render_texture()) board_->ClearRenderTexture();
}
