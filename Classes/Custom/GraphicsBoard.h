// A painting board: shows one picture (the native sprite) through the shader
// of its mode, which mixes the picture with a mask kept off screen. Painting
// stamps the brush (the graphics sprite) into the mask along the finger's
// path; erasing stamps with a blend that removes coverage.
//
//   GraphicsBoard* board = GraphicsBoard::Create("res/makeup/blush.png", "res/makeup/brush.png",
//                                                BOARD_MODE_COLOR, {255, 255, 255, 255}, false);
//   board->BrushMove(from, to);          // points in the parent's space, see below
//   Image mask = board->ReadMaskImage(); // rows as in the picture file, for coverage
//
// Points: the mask's lower-left corner is the board's position, and a point p
// lands on mask pixel (p.x - x, h - (p.y - y)) with y mirrored, so the mask's
// texture and its read-back have the picture's own row order (top row first).
// The board anchors its picture at the anchor point (centre by default); for
// a picture whose lower-left corner should sit at the board's position, set
// the anchor to (0, 0).
//
// Painting draws through reef::Renderer::current() at once. The spread-out
// brush and the slow clearing run on the scheduler, so the board must be in
// a running scene for them. Shader modes: docs/game/boards.md.
#pragma once

#include <deque>
#include <string>
#include <utility>

#include "Entity/GameTypes.h"
#include "base/Math.h"
#include "base/Ref.h"
#include "render/DrawNode.h"
#include "render/Image.h"
#include "render/RenderTexture.h"
#include "render/Sprite.h"
#include "scene/Node.h"

class GraphicsBoard : public reef::Node {
 public:
  // Longest piece the spread-out brush draws in one frame.
  static constexpr float kIntelligentPieceLength = 200.0f;

  // None when the native picture cannot be loaded. A brush of "" or "NA"
  // means none; the flag has no effect.
  static GraphicsBoard* Create(const std::string& nativeFile, const std::string& brushFile,
                               EGraphicsBoardMode mode, const reef::Color4B& colour, bool flag);
  // A board on an opaque black rectangle of the rectangle's size, mode 0.
  static GraphicsBoard* Create(const reef::Rect& rectangle, const std::string& brushFile,
                               const reef::Color4B& colour);
  // Empty and uninitialised; an initialiser or CopyFrom fills it.
  static GraphicsBoard* Create();

  ~GraphicsBoard() override;

  bool InitWithFile(const std::string& nativeFile, const std::string& brushFile, EGraphicsBoardMode mode,
                    const reef::Color4B& colour, bool flag);
  bool InitWithFile(const reef::Rect& rectangle, const std::string& brushFile, const reef::Color4B& colour);
  bool InitWithFile(reef::Sprite* nativeSprite, reef::Sprite* brushSprite, EGraphicsBoardMode mode,
                    const reef::Color4B& colour, bool flag);

  // Tools. A given sprite replaces the graphics sprite; none keeps the current one.
  void SetBrush(reef::Sprite* sprite, const reef::Color4B& colour);
  // Stamps then remove coverage by their alpha; fillFirst makes the mask opaque black first.
  void SetEraser(reef::Sprite* sprite, bool fillFirst);
  // Modes 0-4; any other value logs one error line and falls back to mode 0.
  void SetShader(EGraphicsBoardMode mode);
  EGraphicsBoardMode mode() const { return mode_; }

  // Painting.
  void BrushClick(reef::Vec2 point);
  // One stamp per unit of length from `from` up to short of `to`; nothing for 1 unit or less.
  void BrushMove(reef::Vec2 from, reef::Vec2 to);
  // Long segments are cut into 200-unit pieces, one drawn per frame.
  void BrushMoveIntelligent(reef::Vec2 from, reef::Vec2 to);
  bool IsBrushIntelligentDone() const { return pendingSegments_.empty(); }
  // Draws a sprite into the mask at mask coordinates (p.x, h - p.y), flipped
  // vertically; only between the render texture's begin and end.
  void renderBrush(reef::Sprite* sprite, reef::Vec2 point);

  // Clearing and replacing.
  void ClearRenderTexture();
  // Fades the mask inside its inscribed circle out over `duration` seconds.
  void ClearRenderTextureSlowly(float duration);
  void ClearRenderScheduleCallback(float dt);
  // The mask becomes exactly the sprite, drawn centred.
  void ReplaceDisplay(reef::Sprite* sprite);
  void CopyFrom(const GraphicsBoard* other);
  // Writes the mask to "cc.png" in the writable folder (a debugging aid).
  void SaveBlendTex();

  // The mask read back with the picture's rows (row 0 = the picture's top
  // row), premultiplied RGBA; empty without a mask or a renderer.
  reef::Image ReadMaskImage() const;

  reef::Sprite* native_sprite() const { return nativeSprite_.get(); }
  reef::Sprite* graphics_sprite() const { return graphicsSprite_.get(); }
  reef::RenderTexture* render_texture() const { return renderTexture_.get(); }
  reef::Size graphics_board_size() const;

  void setPosition(reef::Vec2 position) override;
  void setAnchorPoint(reef::Vec2 anchor) override;
  const char* typeName() const override { return "GraphicsBoard"; }

 protected:
  // A tint of the board reaches its picture (the shaders' vertex colour).
  GraphicsBoard() { setCascadeColorEnabled(true); }

 private:
  // The mask of the native picture's size, cleared; false when it cannot be made.
  bool createMask();
  // Whether the mask is known to hold no paint (cleared, nothing drawn since).
  void setMaskBlank(bool blank);
  void placeMaskNode();
  // The stamp for the next stroke: the graphics sprite's texture, colour,
  // opacity, blend and scale, flipped vertically.
  reef::Sprite* prepareStamp();
  // Mask pixel coordinates of a point of the parent's space.
  reef::Vec2 maskPoint(reef::Vec2 point) const;
  bool canPaint(const char* function, int line) const;
  void BrushMoveIntelligentUpdate(float dt);

  reef::RefPtr<reef::Sprite> nativeSprite_;
  reef::RefPtr<reef::Sprite> graphicsSprite_;
  reef::RefPtr<reef::RenderTexture> renderTexture_;
  float clearAlpha_ = 1.0f;
  float clearDuration_ = 0.5f;
  // One sprite reused for every stamp: the renderer copies each placement.
  reef::RefPtr<reef::Sprite> stamp_;
  reef::RefPtr<reef::DrawNode> clearDot_;
  std::deque<std::pair<reef::Vec2, reef::Vec2>> pendingSegments_;
  EGraphicsBoardMode mode_ = BOARD_MODE_NONE;
  bool maskBlank_ = true;
};
