/*
 * Lets a tool paint or rub away a picture and measures how much of it is covered. The picture
 * itself stays transparent and serves as the coordinate frame, while the strokes go to a board or
 * an overlay placed beside it, never both. Each accepted touch point is joined to the last one.
 * The coverage queries read the board's pixels back and compare them with the shape of the current
 * picture, so a change of picture has to update the coverage name as well.
 */
#include "GUI/Game/Monster/MonsterShader.h"

#include "Custom/BoardCoverage.h"
#include "Custom/BoardPainter.h"
#include "Entity/ItemSubMenu.h"
#include "base/Log.h"
#include "render/Image.h"
#include "render/RenderTexture.h"
#include "render/Renderer.h"
#include "render/Sprite.h"
#include "render/Texture2D.h"
#include "ui/ImageView.h"

namespace {

constexpr int kInitGraphicsImageLine = 808;
constexpr int kInitGraphicsOverlayLine = 832;
constexpr int kInitGraphicsBoardLine = 843;
constexpr int kChangeGraphicsBoardLine = 900;
const reef::Color4B kWhite{255, 255, 255, 255};

}  // namespace

// Type 4 starts in eraser mode and the others in brush mode; the mode decides whether a stroke
// counts as paint in DrawBoard.
MonsterShader::MonsterShader(const Monster* record) : MonsterBase(record) {
  m_bDrawing = true;
  m_bBrushMode = !record || record->type != MONSTER_TYPE_SHADER_4;
}

bool MonsterShader::init() {
  if (!MonsterBase::init()) return false;
  m_coverageImageName = m_pMonster->defaultPic;
  // Transparent but kept: its size and transform are still needed to place the board and convert
  // touch points.
  if (m_pImage) m_pImage->setOpacity(0);
  InitGraphics();
  return true;
}

void MonsterShader::InitGraphics() {
  if (!m_pImage) reef::logAssertion(kSourcePath, "InitGraphics", kInitGraphicsImageLine);
  InitGraphics(m_pImage, m_pMonster->brushImg, m_pMonster->graphicsBoardMode);
}

void MonsterShader::InitGraphics(reef::ui::ImageView* image, const std::string& brushFile, int mode) {
  if (!image) return;
  // The old boards go first and the pointers are cleared before creation, so a failed create
  // leaves no board and DrawBoard draws nothing.
  if (m_pBoard) removeChild(m_pBoard, true);
  if (m_pOverlay) removeChild(m_pOverlay, true);
  m_pBoard = nullptr;
  m_pOverlay = nullptr;
  m_bPaintedOn = false;
  if (mode == BOARD_MODE_OVERLAY) {
    m_pOverlay = OverlayGraphicsBoard::Create(m_coverageImageName, brushFile, kWhite, false);
    if (!m_pOverlay) {
      reef::logAssertion(kSourcePath, "InitGraphics", kInitGraphicsOverlayLine);
      return;
    }
    placeBesideImage(m_pOverlay);
  } else {
    m_pBoard = GraphicsBoard::Create(m_coverageImageName, brushFile, static_cast<EGraphicsBoardMode>(mode),
                                     kWhite, false);
    if (!m_pBoard) {
      reef::logAssertion(kSourcePath, "InitGraphics", kInitGraphicsBoardLine);
      return;
    }
    placeBesideImage(m_pBoard);
  }
}

// Strokes are converted in the image's space, so the board takes over its position and scale.
void MonsterShader::placeBesideImage(reef::Node* node) {
  addChild(node, m_pImage->getLocalZOrder());
  node->setPosition(m_pImage->getPosition());
  node->setScaleX(m_pImage->getScaleX());
  node->setScaleY(m_pImage->getScaleY());
}

bool MonsterShader::DrawBoard(reef::Vec2 point) {
  if (m_pMonster->graphicsBoardMode == BOARD_MODE_NONE || !m_bDrawing || !m_pImage) return false;
  // The last point is left alone here, so slow movement adds up until it makes a full step.
  if (m_lastDrawPoint.distance(point) < kMinStrokeStep) return false;
  const reef::Vec2 to = m_pImage->convertToNodeSpace(point);
  const reef::Rect area({0, 0}, m_pImage->getContentSize());
  bool drawn = false;
  if (area.containsPoint(to)) {
    const reef::Vec2 from = m_pImage->convertToNodeSpace(m_lastDrawPoint);
    if (m_pBoard) {
      m_pBoard->BrushMove(from, to);
      drawn = true;
    } else if (m_pOverlay) {
      if (m_bBrushMode) {
        m_pOverlay->BrushMove(from, to);
      } else {
        m_pOverlay->EraserMove(from, to);
      }
      drawn = true;
    }
    m_bPaintedOn = m_bPaintedOn || (drawn && m_bBrushMode);
  }
  // Moves on even outside the picture, so a stroke that comes back in starts from the last outside
  // point and not from where it left.
  m_lastDrawPoint = point;
  return drawn;
}

void MonsterShader::SetBrushOrEraser(bool brush) {
  const std::string& brushFile = m_pMonster->brushImg;
  // The brush is swapped only when the mode changes; without a brush picture ("NA") the mode stays
  // as it was.
  if (!m_bBrushMode && brush) {
    if (brushFile == "NA") return;
    reef::Sprite* sprite = reef::Sprite::create(brushFile);
    if (m_pBoard) m_pBoard->SetBrush(sprite, kWhite);
    if (m_pOverlay) m_pOverlay->SetBrush(sprite, kWhite);
    m_bBrushMode = true;
  } else if (m_bBrushMode && !brush) {
    if (brushFile == "NA") return;
    reef::Sprite* sprite = reef::Sprite::create(brushFile);
    if (sprite) sprite->setScale(kEraserScale);
    if (m_pBoard) m_pBoard->SetEraser(sprite, false);
    if (m_pOverlay) m_pOverlay->SetEraser(sprite, false);
    m_bBrushMode = false;
  } else {
    m_bBrushMode = brush;
  }
}

void MonsterShader::ChangeGraphicsBoard(int subMenuId, bool) {
  if (!m_pOverlay) return;
  m_bBrushMode = true;
  const ItemSubMenu* entry = subMenuEntry(subMenuId);
  if (!entry) {
    reef::logAssertion(kSourcePath, "ChangeGraphicsBoard", kChangeGraphicsBoardLine);
    return;
  }
  // coverageShape compares this name with its cached one, so the next measurement is made against
  // the new picture.
  m_coverageImageName = entry->image;
  ChangeGraphicsBoard(m_coverageImageName.c_str(), false);
}

void MonsterShader::ChangeGraphicsBoard(const char* nativeFile, bool) {
  if (!m_pOverlay || m_pOverlay->IsCurrentNative(nativeFile)) return;
  if (!m_pMonster->brushImg.empty())
    m_pOverlay->ChangeGraphicsBoard(nativeFile, m_pMonster->brushImg, kWhite, false);
}

// Clears a plain board only: an overlay, and the board of type 4, keep what is drawn on them.
void MonsterShader::initMonsterStatus() {
  if (m_pBoard && m_pMonster->type != MONSTER_TYPE_SHADER_4) m_pBoard->ClearRenderTexture();
}

// Cached by picture name and size. A picture that fails to load is cached as null too, so it is
// not read again until the name or size changes.
const BoardCoverageShape* MonsterShader::coverageShape() {
  const reef::Size size = m_pImage->getContentSize();
  const int width = static_cast<int>(size.width), height = static_cast<int>(size.height);
  if (m_shapeImageName != m_coverageImageName || m_shapeWidth != width || m_shapeHeight != height) {
    m_shapeImageName = m_coverageImageName;
    m_shapeWidth = width;
    m_shapeHeight = height;
    reef::Image reference;
    m_shape.reset();
    if (reference.initWithFile(m_coverageImageName)) {
      m_shape = std::make_unique<BoardCoverageShape>(BoardCoverageShape::FromImage(reference, width, height));
    }
  }
  return m_shape.get();
}

GraphicsBoard* MonsterShader::coverageBoard() const {
  if (m_pBoard) return m_pBoard;
  return m_pOverlay ? m_pOverlay->getLatestGraphicsBoard() : nullptr;
}

// Returns -1 when nothing can be measured, which keeps that apart from a true 0. With 300 of 400
// shape pixels painted it gives 0.75.
float MonsterShader::coverageRate() {
  GraphicsBoard* board = coverageBoard();
  if (!board || !board->render_texture() || !m_pImage) return -1.0f;
  reef::Renderer* renderer = BoardPainter::renderer();
  const BoardCoverageShape* shape = coverageShape();
  if (!renderer || !shape) return -1.0f;
  // Only the shape's rectangle of the mask, in GL's row order, which is the
  // picture's (the mask is drawn with y mirrored; see ReadMaskImage).
  const reef::Image mask = renderer->readPixels(*board->render_texture()->getTarget(), shape->left,
                                                shape->top, shape->width, shape->height);
  const BoardCoverage coverage = BoardCoverage::Count(*shape, mask);
  if (coverage.total == 0) return -1.0f;
  const float rate = static_cast<float>(coverage.painted) / static_cast<float>(coverage.total);
  REEF_LOG_DEBUG("rate = %f\n", static_cast<double>(rate));
  return rate;
}

bool MonsterShader::getCurrMonsterGraphicsNotZeroPixel() {
  const float rate = coverageRate();
  return rate >= 0 && static_cast<double>(rate) >= kCompleteRate;
}

bool MonsterShader::isRubbedClean() {
  // A board that was never painted can have a low rate too, so paint must have been put on since
  // the board was built.
  if (!m_bPaintedOn) return false;
  const float rate = coverageRate();
  // The first test keeps the -1 of a failed measurement from counting as clean.
  return rate >= 0 && static_cast<double>(rate) <= kCleanRate;
}
