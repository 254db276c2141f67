// A developer's scene for trying the painting boards on the heroine with the
// mouse: blush (mode 0), eyeshadow tinted from the palette (mode 1), lip
// colour kept to her lips (mode 2), hair colour laid board over board (an
// overlay, mode 3) and a clay mask to rub off (mode 4); an eraser, undo and
// slow clearing. Not part of the children's game: only a developer's
// command-line option starts it (runBoardDemo).
//
// Drag on her face to paint with the chosen tool; the palette colours the
// eyeshadow, the lips and the hair. The bubble at the top right shows the
// chosen board's coverage in percent, as the rooms measure it.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "BoardDemoButton.h"
#include "BoardDemoHeroine.h"
#include "BoardDemoPictures.h"
#include "Custom/GraphicsBoard.h"
#include "Custom/GraphicsBoardTool.h"
#include "Custom/OverlayGraphicsBoard.h"
#include "base/Ref.h"
#include "render/LabelAtlas.h"
#include "scene/Scene.h"

class BoardDemoScene : public reef::Scene {
 public:
  enum class Tool { Blush, Eyeshadow, Lips, Hair, Clay };
  static constexpr int kToolCount = 5;

  static BoardDemoScene* create();
  bool init() override;

  void selectTool(Tool tool);
  void selectColour(size_t colour);
  void setErasing(bool erasing);
  void undo();
  void clearSlowly();

  // The board a tool paints on (the overlay's topmost for Hair), or none.
  GraphicsBoard* boardOf(Tool tool) const;
  OverlayGraphicsBoard* hairOverlay() const { return hairOverlay_; }
  // The share of the tool's picture that is painted, in whole percent.
  int coveragePercent(Tool tool) const;
  Tool currentTool() const { return tool_; }

 protected:
  BoardDemoScene() = default;

 private:
  struct Target {
    GraphicsBoard* board = nullptr;
    reef::RefPtr<GraphicsBoardTool> undo;
    std::string picture;
    bool paletteBrush = false;
  };

  void buildBackground();
  void buildHeroine();
  GraphicsBoard* addBoard(reef::Node* heroine, const std::string& picture, EGraphicsBoardMode mode, int z);
  void buildToolBar();
  BoardDemoButton* addButton(const std::string& name, reef::Vec2 position, float radius);
  void buildCoverageBubble();
  void listenToTouches();

  bool onTouchBegan(reef::Vec2 point);
  void onTouchMoved(reef::Vec2 point);
  void onTouchEnded(reef::Vec2 point);
  void beginStroke(reef::Vec2 point);
  void strokeTo(reef::Vec2 point);
  void ensureHairBoard();
  void refreshButtons();
  void refreshCoverage();

  BoardDemoHeroine heroine_;
  BoardDemoPictures pictures_;
  std::vector<reef::Color3B> palette_;
  std::array<Target, kToolCount> targets_;
  OverlayGraphicsBoard* hairOverlay_ = nullptr;
  reef::RefPtr<GraphicsBoardTool> hairUndo_;
  GraphicsBoard* hairUndoBoard_ = nullptr;  // the board hairUndo_ holds
  std::array<BoardDemoButton*, kToolCount> toolButtons_{};
  std::vector<BoardDemoButton*> colourButtons_;
  BoardDemoButton* eraserButton_ = nullptr;
  BoardDemoButton* undoButton_ = nullptr;
  BoardDemoButton* clearButton_ = nullptr;
  reef::LabelAtlas* coverageLabel_ = nullptr;

  Tool tool_ = Tool::Clay;
  size_t colour_ = 0;
  bool erasing_ = false;
  bool stroking_ = false;
  reef::Vec2 lastPoint_;
};

// Starts the board demo as the running scene (or replaces the running one).
void runBoardDemo();
