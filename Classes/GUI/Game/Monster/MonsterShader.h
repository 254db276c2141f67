// A blemish that the player paints or rubs with a finger-dragged tool
// (make-up areas, creams, masks). Its own picture stays invisible; in its
// place it shows a painting board (modes 0-4) or, for mode 5, an overlay
// stack of boards, whose native picture is the blemish picture and whose
// brush is the record's "BrushImg". The tool stamps strokes into the mask
// (DrawBoard) and, when a stroke ends, asks whether at least 90 % of the
// picture's shape is painted (getCurrMonsterGraphicsNotZeroPixel).
//
// Points: DrawBoard takes world points and hands the boards points in the
// image's node space (origin at the picture's lower-left corner), which is
// how a board at the image's position maps them onto its mask.
#pragma once

#include <memory>
#include <string>

#include "Custom/BoardCoverage.h"
#include "Custom/GraphicsBoard.h"
#include "Custom/OverlayGraphicsBoard.h"
#include "GUI/Game/Monster/MonsterBase.h"

class MonsterShader : public MonsterBase {
 public:
  // Shorter finger moves accumulate until they reach this length.
  static constexpr float kMinStrokeStep = 5.0f;
  static constexpr double kCompleteRate = 0.9;
  static constexpr float kEraserScale = 2.4f;
  // An erasing tool has done its work once no more than this share is left.
  static constexpr double kCleanRate = 0.1;

  explicit MonsterShader(const Monster* record);

  bool init() override;
  bool DrawBoard(reef::Vec2 point) override;
  void SetBrushOrEraser(bool brush) override;
  // With an overlay: the entry's "Image" becomes the picture of a new top
  // board and the coverage reference.
  void ChangeGraphicsBoard(int subMenuId, bool flag) override;
  // Clears a single board's mask, except for type 4 (a mask rubbed off stays off).
  void initMonsterStatus() override;
  bool getCurrMonsterGraphicsNotZeroPixel() override;
  // Painted on by a brush once, and now at most kCleanRate covered.
  bool isRubbedClean() override;
  // The painted share of the coverage picture's shape; negative when it
  // cannot be measured (no board, no picture, an empty shape).
  float coverageRate();

  void InitGraphics();
  void InitGraphics(reef::ui::ImageView* image, const std::string& brushFile, int mode);
  // With an overlay: lays a board of that picture on top unless it is the current one.
  void ChangeGraphicsBoard(const char* nativeFile, bool flag);

  GraphicsBoard* getGraphicsBoard() const { return m_pBoard; }
  OverlayGraphicsBoard* getOverlay() const { return m_pOverlay; }
  bool isBrushMode() const { return m_bBrushMode; }
  const std::string& getCoverageImageName() const { return m_coverageImageName; }

  const char* typeName() const override { return "MonsterShader"; }

 private:
  // The board whose mask the coverage reads: the single board or the overlay's top one.
  GraphicsBoard* coverageBoard() const;
  // The coverage picture's shape, read once per picture (none when it cannot be read).
  const BoardCoverageShape* coverageShape();
  void placeBesideImage(reef::Node* node);

  GraphicsBoard* m_pBoard = nullptr;
  OverlayGraphicsBoard* m_pOverlay = nullptr;
  // A brush stroke has drawn on the board since it was made.
  bool m_bPaintedOn = false;
  std::unique_ptr<BoardCoverageShape> m_shape;
  std::string m_shapeImageName;
  int m_shapeWidth = -1, m_shapeHeight = -1;
};
