/*
 * Keeps a picture sprite and an off-screen mask of the same size, and turns strokes into brush
 * stamps drawn straight into that mask, which the picture's shader reads as a second texture. The
 * initialisers set picture, brush, mask and shader in that order, because the shader state binds
 * the mask's texture. Brush and eraser share one graphics sprite and differ in its blend function,
 * so the stroke code is the same for both. Long strokes and slow clearing run as keyed scheduler
 * jobs. A blank flag follows what is drawn into the mask and decides whether the picture is
 * visible.
 */
#include "Custom/GraphicsBoard.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "Custom/BoardPainter.h"
#include "base/Log.h"
#include "render/ProgramCache.h"
#include "render/ProgramState.h"
#include "render/Renderer.h"
#include "render/Texture2D.h"

using reef::BlendFunc;
using reef::Color4B;
using reef::Color4F;
using reef::Image;
using reef::Mat4;
using reef::Rect;
using reef::Renderer;
using reef::Size;
using reef::Sprite;
using reef::Vec2;

namespace {

constexpr const char* kSourcePath = "Classes/Custom/GraphicsBoard";
constexpr const char* kIntelligentUpdateKey = "BrushMoveIntelligentUpdate";
constexpr const char* kSlowClearKey = "ClearRenderScheduleCallback";
// Must match the name of the mask's sampler uniform in the shaders.
constexpr const char* kMaskSampler = "u_texture1";

// The shader pair of each mode 0-4, as "res/Shaders/GraphicsBoard_<name>.vsh/.fsh".
constexpr std::array<const char*, 5> kModeShaderNames = {"Color", "ColorWithPalette", "ColorWithStencil",
                                                         "Stencil", "EraserWithPalette"};

// Stamps remove mask coverage in proportion to their own alpha.
constexpr BlendFunc kEraseBlend{GL_ZERO, GL_ONE_MINUS_SRC_ALPHA};
// Multiplies what is in the mask by the source alpha.
constexpr BlendFunc kFadeBlend{GL_ZERO, GL_SRC_ALPHA};
// Onto a cleared mask this is an exact copy of the source.
constexpr BlendFunc kReplaceBlend{GL_ONE, GL_SRC_ALPHA};

constexpr Color4F kTransparent{0, 0, 0, 0};
constexpr Color4F kOpaqueBlack{0, 0, 0, 1};

// Guards the brush path alone; a native picture's path goes to the sprite loader as given.
bool namesNoFile(const std::string& file) { return file.empty() || file == "NA"; }

}  // namespace

GraphicsBoard* GraphicsBoard::Create(const std::string& nativeFile, const std::string& brushFile,
                                     EGraphicsBoardMode mode, const Color4B& colour, bool flag) {
  auto* board = new GraphicsBoard();
  return reef::autoreleasedIfInitialized(
      board, board->init() && board->InitWithFile(nativeFile, brushFile, mode, colour, flag));
}

GraphicsBoard* GraphicsBoard::Create(const Rect& rectangle, const std::string& brushFile,
                                     const Color4B& colour) {
  auto* board = new GraphicsBoard();
  return reef::autoreleasedIfInitialized(board,
                                         board->init() && board->InitWithFile(rectangle, brushFile, colour));
}

GraphicsBoard* GraphicsBoard::Create() {
  auto* board = new GraphicsBoard();
  return reef::autoreleasedIfInitialized(board, board->init());
}

// Both scheduled callbacks capture this, so neither may outlive the board.
GraphicsBoard::~GraphicsBoard() {
  unschedule(kIntelligentUpdateKey);
  unschedule(kSlowClearKey);
}

bool GraphicsBoard::InitWithFile(const std::string& nativeFile, const std::string& brushFile,
                                 EGraphicsBoardMode mode, const Color4B& colour, bool flag) {
  Sprite* nativeSprite = Sprite::create(nativeFile);
  Sprite* brushSprite = namesNoFile(brushFile) ? nullptr : Sprite::create(brushFile);
  return InitWithFile(nativeSprite, brushSprite, mode, colour, flag);
}

// Builds the picture in memory and then joins the common path. Sizes are cut to whole pixels
// before the check, so 0.8 x 10 becomes 0 x 10, logs the error and leaves no native sprite, which
// makes the shared initialiser return false.
bool GraphicsBoard::InitWithFile(const Rect& rectangle, const std::string& brushFile, const Color4B& colour) {
  const int width = static_cast<int>(rectangle.size.width);
  const int height = static_cast<int>(rectangle.size.height);
  Sprite* nativeSprite = nullptr;
  if (width > 0 && height > 0) {
    Image black(width, height);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) black.setPixel(x, y, {0, 0, 0, 255});
    }
    if (reef::Texture2D* texture = reef::Texture2D::createWithImage(black)) {
      nativeSprite = Sprite::createWithTexture(texture);
    }
  } else {
    REEF_LOG_ERROR("GraphicsBoard: a board rectangle needs a positive size, not %g x %g",
                   rectangle.size.width, rectangle.size.height);
  }
  Sprite* brushSprite = namesNoFile(brushFile) ? nullptr : Sprite::create(brushFile);
  return InitWithFile(nativeSprite, brushSprite, BOARD_MODE_COLOR, colour, false);
}

// The initialiser the other two end in. A null picture fails it, while a null brush is accepted
// and leaves a board that shows its picture but refuses strokes until SetBrush or SetEraser
// supplies a sprite.
bool GraphicsBoard::InitWithFile(Sprite* nativeSprite, Sprite* brushSprite, EGraphicsBoardMode mode,
                                 const Color4B& colour, bool) {
  // On a second initialisation the former picture has to leave the node tree, or it would be drawn
  // along with the new one.
  if (nativeSprite_ && nativeSprite_->getParent() == this) removeChild(nativeSprite_.get());
  nativeSprite_ = nativeSprite;
  mode_ = mode;
  if (!nativeSprite_) return false;
  addChild(nativeSprite_.get());
  nativeSprite_->setBlendFunc(BlendFunc::ALPHA_PREMULTIPLIED);

  if (brushSprite) {
    brushSprite->setAnchorPoint({0.5f, 0.5f});
    brushSprite->setPosition(Vec2());
  }
  SetBrush(brushSprite, colour);

  // The mask has to exist before SetShader, which binds its texture to the picture's program
  // state.
  if (!createMask()) return false;
  SetShader(mode);
  return true;
}

bool GraphicsBoard::createMask() {
  const Size size = nativeSprite_->getContentSize();
  renderTexture_ = reef::RenderTexture::create(static_cast<int>(size.width), static_cast<int>(size.height));
  placeMaskNode();
  setMaskBlank(true);
  return static_cast<bool>(renderTexture_);
}

// The flag stands in for reading the mask back, which would be slow. Code that draws paint into
// the mask must pass false here, or the picture stays hidden in modes 0-3 although the mask holds
// paint.
void GraphicsBoard::setMaskBlank(bool blank) {
  maskBlank_ = blank;
  // Modes 0-3 show nothing where the mask is empty, so a board that nothing
  // has painted yet costs no draw call; mode 4 shows its picture there.
  if (nativeSprite_) nativeSprite_->setVisible(!maskBlank_ || mode_ == BOARD_MODE_ERASER_WITH_PALETTE);
}

// Depends on the board's position, so it runs when the mask is made and again after each
// setPosition.
void GraphicsBoard::placeMaskNode() {
  if (!renderTexture_) return;
  const Size size = getContentSize();
  renderTexture_->setPosition(convertToWorldSpace(Vec2()) + Vec2(size.width / 2, size.height / 2));
}

// Also the way back from erasing: a null sprite keeps the current one but restores its normal
// blend, colour and opacity. With no sprite at all the colour is dropped, not remembered for
// later.
void GraphicsBoard::SetBrush(Sprite* sprite, const Color4B& colour) {
  if (sprite) graphicsSprite_ = sprite;
  if (!graphicsSprite_) return;
  graphicsSprite_->setBlendFunc(BlendFunc::ALPHA_PREMULTIPLIED);
  graphicsSprite_->setColor({colour.r, colour.g, colour.b});
  graphicsSprite_->setOpacity(colour.a);
}

// The erase blend keeps 1 - alpha of the mask per stamp: at alpha 0.25 one stamp leaves 75
// percent, and a second on the same spot about 56. Filling first gives an unpainted board full
// coverage to rub away; without a renderer the fill is skipped but the blend is still set.
void GraphicsBoard::SetEraser(Sprite* sprite, bool fillFirst) {
  if (sprite) graphicsSprite_ = sprite;
  if (graphicsSprite_) graphicsSprite_->setBlendFunc(kEraseBlend);
  if (fillFirst && renderTexture_) {
    if (Renderer* renderer = BoardPainter::renderer()) {
      renderTexture_->clear(*renderer, kOpaqueBlack);
      setMaskBlank(false);
    }
  }
}

void GraphicsBoard::SetShader(EGraphicsBoardMode mode) {
  // The sign is tested before the cast, since a negative mode turned into size_t would become a
  // huge index.
  if (mode < 0 || static_cast<size_t>(mode) >= kModeShaderNames.size()) {
    REEF_LOG_ERROR("GraphicsBoard: board mode %d has no shader; drawing it in mode %d",
                   static_cast<int>(mode), static_cast<int>(BOARD_MODE_COLOR));
    mode = BOARD_MODE_COLOR;
  }
  mode_ = mode;
  if (!nativeSprite_) return;
  // Passing the flag its own value recomputes visibility for the new mode: an unpainted picture
  // appears on a change to mode 4 and hides on a change away from it.
  setMaskBlank(maskBlank_);
  const std::string base =
      std::string("res/Shaders/GraphicsBoard_") + kModeShaderNames[static_cast<size_t>(mode)];
  reef::Program* program = reef::ProgramCache::instance().getProgram(base + ".vsh", base + ".fsh");
  reef::ProgramState* state = reef::ProgramState::create(program);
  // The state holds this particular texture, so SetShader must run again whenever createMask has
  // made a new mask.
  if (renderTexture_) state->setUniformTexture(kMaskSampler, renderTexture_->getSprite()->getTexture());
  nativeSprite_->setProgramState(state);
}

// The line comes from the caller, so the log points at the painting method that was called too
// early rather than at this check.
bool GraphicsBoard::canPaint(const char* function, int line) const {
  if (renderTexture_ && graphicsSprite_) return true;
  reef::logAssertion(kSourcePath, function, line);
  return false;
}

Vec2 GraphicsBoard::maskPoint(Vec2 point) const { return point - getPosition(); }

// Works on a separate sprite so that placing and flipping stamps leaves the graphics sprite
// untouched. It is refreshed at the start of a stroke, which is how a new colour, scale or eraser
// blend takes effect.
Sprite* GraphicsBoard::prepareStamp() {
  if (!stamp_) stamp_ = Sprite::create();
  stamp_->initWithTexture(graphicsSprite_->getTexture(), graphicsSprite_->getTextureRect());
  stamp_->setColor(graphicsSprite_->getColor());
  stamp_->setOpacity(graphicsSprite_->getOpacity());
  stamp_->setBlendFunc(graphicsSprite_->getBlendFunc());
  stamp_->setScale(graphicsSprite_->getScaleX(), graphicsSprite_->getScaleY());
  stamp_->setFlippedY(true);
  return stamp_.get();
}

// Mirrors y to suit the mask's top-row-first order. For a board at (100, 50) with a mask 200 high,
// a touch at (130, 80) becomes mask point (30, 30) and is drawn at (30, 170). Clearing the blank
// flag here serves brush and eraser strokes alike.
void GraphicsBoard::renderBrush(Sprite* sprite, Vec2 point) {
  if (!sprite || !renderTexture_) return;
  Renderer* renderer = BoardPainter::renderer();
  if (!renderer) return;
  sprite->setFlippedY(true);
  sprite->setPosition(point.x, static_cast<float>(renderTexture_->pixelHeight()) - point.y);
  sprite->visit(*renderer, Mat4::identity(), 0);
  setMaskBlank(false);
}

// Needed for a tap, because BrushMove draws nothing for a path of one unit or less.
void GraphicsBoard::BrushClick(Vec2 point) {
  if (!canPaint("BrushClick", __LINE__)) return;
  Renderer* renderer = BoardPainter::renderer();
  if (!renderer) return;
  Sprite* stamp = prepareStamp();
  renderTexture_->begin(*renderer);
  renderBrush(stamp, maskPoint(point));
  renderTexture_->end(*renderer);
}

// The length is cut to a whole count of stamps: 3.7 units give 3, at 0, 1/3 and 2/3 of the way,
// about 1.23 units apart. The end point is left out so that a following segment starting there
// does not stamp it twice, which would darken a translucent brush at the joints.
void GraphicsBoard::BrushMove(Vec2 from, Vec2 to) {
  if (!canPaint("BrushMove", __LINE__)) return;
  const float distance = from.distance(to);
  if (distance <= 1.0f) return;
  Renderer* renderer = BoardPainter::renderer();
  if (!renderer) return;
  Sprite* stamp = prepareStamp();
  const int count = static_cast<int>(distance);
  const Vec2 step = to - from;
  // One begin and end pair encloses the whole run, sparing a switch of render target per stamp.
  renderTexture_->begin(*renderer);
  for (int i = 0; i < count; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(count);
    renderBrush(stamp, maskPoint(from + step * t));
  }
  renderTexture_->end(*renderer);
}

// Spreads the cost of a fast swipe over frames. A length of 450 is queued as 0-200, 200-400 and
// 400-450, the last piece ending exactly on the given point.
void GraphicsBoard::BrushMoveIntelligent(Vec2 from, Vec2 to) {
  if (!canPaint("BrushMoveIntelligent", __LINE__)) return;
  const float distance = from.distance(to);
  if (distance < 1.0f) return;
  // A short segment is drawn at once only while the queue is empty; otherwise it would overtake
  // older pieces and break the order of the stroke.
  if (distance <= kIntelligentPieceLength && pendingSegments_.empty()) {
    BrushMove(from, to);
    return;
  }
  const Vec2 direction = (to - from) / distance;
  for (float start = 0; start < distance; start += kIntelligentPieceLength) {
    const float end = start + kIntelligentPieceLength;
    pendingSegments_.emplace_back(from + direction * start, end < distance ? from + direction * end : to);
  }
  if (!isScheduled(kIntelligentUpdateKey)) {
    schedule([this](float dt) { BrushMoveIntelligentUpdate(dt); }, kIntelligentUpdateKey);
  }
}

// Draws one piece per tick and stops the job once the queue is empty. BrushMove reads the graphics
// sprite at that moment, so a piece queued before a change of tool is drawn with the new one.
void GraphicsBoard::BrushMoveIntelligentUpdate(float) {
  if (!pendingSegments_.empty()) {
    // Copies the pair, because pop_front would leave a reference to it dangling.
    const auto [from, to] = pendingSegments_.front();
    pendingSegments_.pop_front();
    BrushMove(from, to);
  }
  if (pendingSegments_.empty()) unschedule(kIntelligentUpdateKey);
}

void GraphicsBoard::ClearRenderTexture() {
  if (!renderTexture_) return;
  if (Renderer* renderer = BoardPainter::renderer()) {
    renderTexture_->clear(*renderer, kTransparent);
    setMaskBlank(true);
  }
}

void GraphicsBoard::ClearRenderTextureSlowly(float duration) {
  if (!renderTexture_) return;
  // Starting again during a fade begins a fresh countdown from full alpha, working on whatever
  // coverage is left.
  clearAlpha_ = 1.0f;
  clearDuration_ = duration;
  if (duration <= 0) {
    // No time to fade in: the first step would divide by zero.
    unschedule(kSlowClearKey);
    ClearRenderTexture();
    return;
  }
  schedule([this](float dt) { ClearRenderScheduleCallback(dt); }, kSlowClearKey);
}

// Each step multiplies the coverage already left, so paint fades faster than evenly. With a
// duration of 1 second and steps of 0.25, the factors 0.75, 0.5, 0.25 and 0 leave 75, 37.5, about
// 9 and then 0 percent.
void GraphicsBoard::ClearRenderScheduleCallback(float dt) {
  Renderer* renderer = BoardPainter::renderer();
  if (!renderTexture_ || !renderer) {
    unschedule(kSlowClearKey);
    return;
  }
  clearAlpha_ -= dt / clearDuration_;
  if (!clearDot_) {
    clearDot_ = reef::DrawNode::create();
    clearDot_->setLineWidth(2.0f);
    clearDot_->setBlendFunc(kFadeBlend);
  }
  const float width = static_cast<float>(renderTexture_->pixelWidth());
  const float height = static_cast<float>(renderTexture_->pixelHeight());
  clearDot_->clear();
  // Only the alpha counts, as the fade blend takes nothing from the source colour. It is held at
  // zero because the last step usually overshoots. On a 100 x 100 mask the radius is 50 while the
  // corners lie about 71 from the centre, so paint there survives and the blank flag is left
  // alone.
  clearDot_->drawDot({width / 2, height / 2}, std::max(width, height) / 2,
                     {0, 0, 0, std::max(clearAlpha_, 0.0f)});
  renderTexture_->begin(*renderer);
  clearDot_->visit(*renderer, Mat4::identity(), 0);
  renderTexture_->end(*renderer);
  if (clearAlpha_ <= 0) unschedule(kSlowClearKey);
}

// Changes the passed sprite's anchor, position and blend and does not restore them.
void GraphicsBoard::ReplaceDisplay(Sprite* sprite) {
  if (!sprite || !renderTexture_) return;
  Renderer* renderer = BoardPainter::renderer();
  if (!renderer) return;
  sprite->setAnchorPoint({0.5f, 0.5f});
  sprite->setPosition(static_cast<float>(renderTexture_->pixelWidth()) / 2,
                      static_cast<float>(renderTexture_->pixelHeight()) / 2);
  sprite->setBlendFunc(kReplaceBlend);
  renderTexture_->begin(*renderer);
  // Must come before the visit: the replace blend adds the old coverage times the sprite's alpha,
  // which vanishes only on an empty mask.
  renderTexture_->clear(*renderer, kTransparent);
  sprite->visit(*renderer, Mat4::identity(), 0);
  renderTexture_->end(*renderer);
  setMaskBlank(false);
}

// Takes over the other board's picture, brush texture, mask and mode. Sprites this board already
// has are refilled in place, so pointers to them stay valid; an existing brush keeps its own
// colour, and a newly made one starts white and opaque.
void GraphicsBoard::CopyFrom(const GraphicsBoard* other) {
  if (!other || other == this) return;
  if (Sprite* source = other->native_sprite(); source && source->getTexture()) {
    if (nativeSprite_) {
      nativeSprite_->initWithTexture(source->getTexture(), source->getTextureRect());
    } else {
      nativeSprite_ = Sprite::createWithTexture(source->getTexture(), source->getTextureRect());
      addChild(nativeSprite_.get());
      nativeSprite_->setBlendFunc(BlendFunc::ALPHA_PREMULTIPLIED);
    }
  }
  if (Sprite* source = other->graphics_sprite(); source && source->getTexture()) {
    if (graphicsSprite_) {
      graphicsSprite_->initWithTexture(source->getTexture(), source->getTextureRect());
    } else {
      Sprite* brush = Sprite::createWithTexture(source->getTexture(), source->getTextureRect());
      brush->setAnchorPoint({0.5f, 0.5f});
      brush->setPosition(Vec2());
      SetBrush(brush, {255, 255, 255, 255});
    }
  }
  if (!nativeSprite_) return;

  // A mask of another size would cut or misplace the copied coverage.
  const Size nativeSize = nativeSprite_->getContentSize();
  // Cuts the picture's size to whole pixels just as createMask does, so a fractional size still
  // counts as a match.
  const bool sameSize = renderTexture_ &&
                        renderTexture_->pixelWidth() == static_cast<int>(nativeSize.width) &&
                        renderTexture_->pixelHeight() == static_cast<int>(nativeSize.height);
  if (sameSize) {
    // The copied mask is drawn over this one, so old paint would show through its transparent
    // parts if it were not cleared first.
    ClearRenderTexture();
  } else if (!createMask()) {
    return;
  }
  nativeSprite_->setAnchorPoint(other->native_sprite() ? other->native_sprite()->getAnchorPoint()
                                                       : nativeSprite_->getAnchorPoint());

  Renderer* renderer = BoardPainter::renderer();
  if (reef::RenderTexture* source = other->render_texture(); source && renderer) {
    Sprite* copy = Sprite::createWithTexture(source->getTexture());
    copy->setPosition(static_cast<float>(renderTexture_->pixelWidth()) / 2,
                      static_cast<float>(renderTexture_->pixelHeight()) / 2);
    // The source mask already has the picture's row order; drawing it unflipped would turn the
    // copy upside down.
    copy->setFlippedY(true);
    renderTexture_->begin(*renderer);
    copy->visit(*renderer, Mat4::identity(), 0);
    renderTexture_->end(*renderer);
    // Copies the flag instead of setting it to false, so a copy of an unpainted board stays hidden
    // too. Visibility is not updated until SetShader runs below.
    maskBlank_ = other->maskBlank_;
  }
  // Comes last because it binds the mask, which may be new by now, and applies the copied blank
  // flag.
  SetShader(other->mode_);
}

void GraphicsBoard::SaveBlendTex() {
  if (!renderTexture_) return;
  if (Renderer* renderer = BoardPainter::renderer()) renderTexture_->saveToFile(*renderer, "cc.png");
}

Image GraphicsBoard::ReadMaskImage() const {
  Renderer* renderer = BoardPainter::renderer();
  if (!renderTexture_ || !renderer) return {};
  // The mask is drawn with y mirrored, so GL's own row order is the picture's.
  return renderTexture_->newImage(*renderer, false);
}

// Gives the size of the mask, not the node's own content size.
Size GraphicsBoard::graphics_board_size() const {
  if (!renderTexture_) {
    reef::logAssertion(kSourcePath, "graphics_board_size", __LINE__);
    return {};
  }
  return renderTexture_->getSprite()->getContentSize();
}

// The base class moves first, since the mask's place is worked out from the new position.
void GraphicsBoard::setPosition(Vec2 position) {
  Node::setPosition(position);
  placeMaskNode();
}

void GraphicsBoard::setAnchorPoint(Vec2 anchor) {
  Node::setAnchorPoint(anchor);
  // The picture is a child with an anchor of its own, so it has to be told separately.
  if (nativeSprite_) nativeSprite_->setAnchorPoint(anchor);
}
