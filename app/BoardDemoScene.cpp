/*
 * Runs a touch-driven painting scene: boards layered between the heroine's parts, a tool bar below
 * and a bubble with the painted percentage. A touch above the bar becomes a stroke through
 * beginStroke, strokeTo and onTouchEnded, while one on the bar changes tool_, colour_ or erasing_
 * or runs an action. Four tools paint on fixed boards in targets_, each with its own undo. Hair
 * goes through an overlay whose newest board can change, so its undo is kept apart and tied to
 * that board. The refresh methods bring buttons and label in line with the shared state.
 */
#include "BoardDemoScene.h"

#include <cmath>

#include "Custom/BoardCoverage.h"
#include "base/Log.h"
#include "input/EventDispatcher.h"
#include "input/EventListener.h"
#include "input/Touch.h"
#include "render/DrawNode.h"
#include "render/LayerColor.h"
#include "render/Sprite.h"
#include "render/TextureCache.h"
#include "scene/Director.h"

using reef::Color3B;
using reef::Color4B;
using reef::Color4F;
using reef::DrawNode;
using reef::Vec2;

namespace {

constexpr Color4B kWhite{255, 255, 255, 255};
constexpr Color4F kOutline{0x3b / 255.f, 0x2a / 255.f, 0x4a / 255.f, 1};
constexpr Color4F kPearl{0xff / 255.f, 0xf7 / 255.f, 0xef / 255.f, 1};
constexpr Color4B kSea{0xc4, 0xee, 0xec, 255};
constexpr Color4F kBubble{1, 1, 1, 0.45f};
constexpr Color4F kBlushIcon{0xff / 255.f, 0x86 / 255.f, 0x9c / 255.f, 1};
constexpr Color4F kClayIcon{0xb3 / 255.f, 0xea / 255.f, 0xcf / 255.f, 1};
constexpr Color4F kCucumberIcon{0x5f / 255.f, 0xae / 255.f, 0x4f / 255.f, 1};
constexpr Color4F kEraserIcon{0xff / 255.f, 0x9e / 255.f, 0x8f / 255.f, 1};
constexpr Color4F kSunnyIcon{0xff / 255.f, 0xd9 / 255.f, 0x5e / 255.f, 1};

// Coral, rose, lavender, aqua and sunny yellow.
const std::vector<Color3B> kPalette = {
    {0xff, 0x9e, 0x8f}, {0xff, 0x6f, 0x9c}, {0xb7, 0x9a, 0xf0}, {0x5f, 0xd0, 0xc8}, {0xff, 0xd2, 0x4a}};

constexpr float kHeroineScale = 1.9f;
constexpr float kHeroineY = 236;
constexpr float kToolBarHeight = 196;
constexpr float kToolRadius = 33;
constexpr float kColourRadius = 27;
// Finger moves shorter than this (design units) wait for the next one.
constexpr float kMinimumStep = 3;
constexpr float kEraserScale = 1.6f;
constexpr float kSpongeScale = 1.5f;

// The order has to match the Tool values, because a button's index is cast straight to a Tool when
// it is drawn or tapped.
const char* const kToolNames[] = {"Button_blush", "Button_eyeshadow", "Button_lips", "Button_hair",
                                  "Button_clay"};

size_t indexOf(BoardDemoScene::Tool tool) { return static_cast<size_t>(tool); }

Color4F toColour4F(Color3B c) { return {c.r / 255.f, c.g / 255.f, c.b / 255.f, 1}; }

std::vector<Vec2> ellipse(Vec2 centre, float radiusX, float radiusY, int points = 28) {
  std::vector<Vec2> outline;
  for (int i = 0; i < points; ++i) {
    // The first point is not repeated at the end: with 28 points the last one lies at 27/28 of a
    // turn.
    const float angle = 6.2831853f * static_cast<float>(i) / static_cast<float>(points);
    outline.push_back(centre + Vec2(std::cos(angle) * radiusX, std::sin(angle) * radiusY));
  }
  return outline;
}

void drawToolIcon(DrawNode* icon, BoardDemoScene::Tool tool, Color4F colour) {
  // Icons are redrawn on each button refresh, so without this the new shapes would pile up on the
  // old ones.
  icon->clear();
  switch (tool) {
    case BoardDemoScene::Tool::Blush:
      icon->drawSolidPoly(ellipse({-9, 3}, 11, 7), kBlushIcon);
      icon->drawSolidPoly(ellipse({11, -5}, 11, 7), kBlushIcon);
      break;
    case BoardDemoScene::Tool::Eyeshadow:
      icon->drawSolidPoly(ellipse({0, 2}, 19, 14), colour);
      // The pearl ellipse covers the lower part of the coloured one and leaves a crescent, 10
      // units high in the middle (from 6 to 16).
      icon->drawSolidPoly(ellipse({0, -5}, 16, 11), kPearl);
      icon->drawSegment({-15, -4}, {15, -4}, 1.5f, kOutline);
      break;
    case BoardDemoScene::Tool::Lips:
      icon->drawSolidPoly(ellipse({0, 3}, 17, 7), colour);
      icon->drawSolidPoly(ellipse({0, -4}, 14, 7), colour);
      icon->drawSegment({-15, 0}, {15, 0}, 1.5f, kOutline);
      break;
    case BoardDemoScene::Tool::Hair:
      for (float x : {-11.f, 0.f, 11.f}) {
        icon->drawSegment({x - 4, 16}, {x + 3, 2}, 4, colour);
        icon->drawSegment({x + 3, 2}, {x - 3, -15}, 4, colour);
      }
      break;
    case BoardDemoScene::Tool::Clay:
      icon->drawDot({0, 0}, 21, kClayIcon);
      icon->drawDot({6, 5}, 9, kCucumberIcon);
      icon->drawDot({6, 5}, 6.5f, {0.88f, 0.96f, 0.78f, 1});
      break;
  }
}

}  // namespace

BoardDemoScene* BoardDemoScene::create() {
  auto* scene = new BoardDemoScene();
  return reef::autoreleasedIfInitialized(scene, scene->init());
}

bool BoardDemoScene::init() {
  if (!Scene::init()) return false;
  // The palette is filled first because both the hair pictures and the colour swatches are made
  // from it, one for each entry.
  palette_ = kPalette;
  buildBackground();
  // If the art cannot be loaded the scene still opens without a heroine. The stroke, undo, clear
  // and coverage code test for missing boards for this reason.
  if (heroine_.Load() && pictures_.Make(heroine_, palette_)) buildHeroine();
  buildToolBar();
  buildCoverageBubble();
  listenToTouches();
  // This comes last because it refreshes the buttons and the label, and refreshButtons uses the
  // buttons without a null test.
  selectTool(Tool::Clay);
  return true;
}

void BoardDemoScene::buildBackground() {
  const reef::Size size = getContentSize();
  addChild(reef::LayerColor::create(kSea, size.width, size.height), -10);
  DrawNode* bubbles = DrawNode::create();
  const Vec2 spots[] = {{48, 860}, {90, 780}, {40, 690}, {600, 610}, {570, 520}, {610, 430}, {70, 420}};
  const float radii[] = {18, 9, 13, 16, 8, 12, 10};
  // The spots are laid out for 640 by 960 and stretched to the real size, so x = 48 becomes 96 on
  // a width of 1280. The radii are not stretched.
  for (size_t i = 0; i < std::size(spots); ++i) {
    bubbles->drawDot({spots[i].x * size.width / 640, spots[i].y * size.height / 960}, radii[i], kBubble);
  }
  addChild(bubbles, -9);
}

GraphicsBoard* BoardDemoScene::addBoard(reef::Node* heroine, const std::string& picture,
                                        EGraphicsBoardMode mode, int z) {
  // As in the rooms: the board sits at its holder's origin, where its picture's centre goes.
  const BoardDemoHeroine::Part* body = heroine_.part("body_up");
  reef::Node* holder = reef::Node::create();
  // The body part is not tested for null because buildHeroine runs only after pictures_.Make,
  // which fails without it.
  holder->setPosition(body->offset);
  heroine->addChild(holder, z);
  GraphicsBoard* board = GraphicsBoard::Create(picture, BoardDemoPictures::kBrush, mode, kWhite, false);
  if (board) holder->addChild(board);
  return board;
}

void BoardDemoScene::buildHeroine() {
  reef::Node* heroine = reef::Node::create();
  heroine->setName("Heroine");
  heroine->setPosition(getContentSize().width / 2, kHeroineY);
  // The parts and boards below keep their own picture units. The conversion in strokeTo undoes
  // this scale, so a finger move of 19 units becomes a stroke of 10.
  heroine->setScale(kHeroineScale);
  addChild(heroine, 0);

  heroine_.AddPart(heroine, "body_down_yuwei", 0);
  heroine_.AddPart(heroine, "body_up", 1);
  // Layer order matters here: make-up at 2 lies over the body but under the eyes at 3 and 4, while
  // clay at 5 covers the eyes with its cucumber slices. The last value of each target says whether
  // its brush takes the palette colour.
  targets_[indexOf(Tool::Blush)] = {addBoard(heroine, BoardDemoPictures::kBlush, BOARD_MODE_COLOR, 2),
                                    nullptr, BoardDemoPictures::kBlush, false};
  targets_[indexOf(Tool::Eyeshadow)] = {
      addBoard(heroine, BoardDemoPictures::kEyeshadow, BOARD_MODE_COLOR_WITH_PALETTE, 2), nullptr,
      BoardDemoPictures::kEyeshadow, true};
  targets_[indexOf(Tool::Lips)] = {
      addBoard(heroine, BoardDemoPictures::kLips, BOARD_MODE_COLOR_WITH_STENCIL, 2), nullptr,
      BoardDemoPictures::kLips, true};
  heroine_.AddPart(heroine, "eye_white", 3);
  heroine_.AddPart(heroine, "eyeball", 4);
  targets_[indexOf(Tool::Clay)] = {
      addBoard(heroine, BoardDemoPictures::kClay, BOARD_MODE_ERASER_WITH_PALETTE, 5), nullptr,
      BoardDemoPictures::kClay, false};
  heroine_.AddPart(heroine, "hair", 6);

  if (const BoardDemoHeroine::Part* hair = heroine_.part("hair")) {
    reef::Node* holder = reef::Node::create();
    holder->setPosition(hair->offset);
    // The overlay sits one layer above the natural hair, so painted colour covers it and unpainted
    // places still show it.
    heroine->addChild(holder, 7);
    hairOverlay_ = OverlayGraphicsBoard::Create(BoardDemoPictures::HairName(0), BoardDemoPictures::kBrush,
                                                kWhite, false);
    if (hairOverlay_) holder->addChild(hairOverlay_);
  }
  // Hair's slot was not filled above, so it gets no undo here; beginStroke makes hairUndo_ when it
  // is needed.
  for (Target& target : targets_) {
    if (target.board) target.undo = GraphicsBoardTool::Create(target.board);
  }
}

BoardDemoButton* BoardDemoScene::addButton(const std::string& name, Vec2 position, float radius) {
  BoardDemoButton* button = BoardDemoButton::create(name, radius);
  button->setPosition(position);
  addChild(button, 11);
  return button;
}

void BoardDemoScene::buildToolBar() {
  const float width = getContentSize().width;
  DrawNode* panel = DrawNode::create();
  panel->drawSolidRect({0, 0}, {width, kToolBarHeight}, kPearl);
  panel->drawSegment({0, kToolBarHeight}, {width, kToolBarHeight}, 2.5f, kOutline);
  addChild(panel, 10);

  // The row has eight equal slots: five tools, then eraser, undo and clear. At width 640 a slot is
  // 80 wide and the centres run from 40 to 600.
  const float step = width / 8;
  for (int i = 0; i < kToolCount; ++i) {
    toolButtons_[static_cast<size_t>(i)] = addButton(kToolNames[i], {step * (i + 0.5f), 142}, kToolRadius);
  }
  eraserButton_ = addButton("Button_eraser", {step * 5.5f, 142}, kToolRadius);
  eraserButton_->icon()->drawSolidPoly(std::vector<Vec2>{{-16, -4}, {4, -16}, {16, 4}, {-4, 16}},
                                       kEraserIcon);
  eraserButton_->icon()->drawSolidPoly(std::vector<Vec2>{{-16, -4}, {-6, -10}, {6, 10}, {-4, 16}}, kPearl);
  eraserButton_->icon()->drawSegment({-6, -10}, {6, 10}, 1.5f, kOutline);

  undoButton_ = addButton("Button_undo", {step * 6.5f, 142}, kToolRadius);
  for (int i = 0; i < 8; ++i) {
    // Eight chords of 0.45 radians run from 0.4 to 4.0, a little over half a turn, and leave the
    // circle open.
    const float a0 = 0.4f + 0.45f * static_cast<float>(i), a1 = a0 + 0.45f;
    undoButton_->icon()->drawSegment({std::cos(a0) * 13, std::sin(a0) * 13 - 2},
                                     {std::cos(a1) * 13, std::sin(a1) * 13 - 2}, 2.5f, kOutline);
  }
  undoButton_->icon()->drawSolidPoly(std::vector<Vec2>{{-20, -6}, {-7, -6}, {-14, 5}}, kOutline);

  clearButton_ = addButton("Button_clear", {step * 7.5f, 142}, kToolRadius);
  std::vector<Vec2> star;
  for (int i = 0; i < 8; ++i) {
    // Points are 45 degrees apart starting straight up, and the radius switches between 18 and 6,
    // which gives a star with four tips.
    const float angle = 0.7853982f * static_cast<float>(i) + 1.5707963f;
    const float radius = i % 2 ? 6.0f : 18.0f;
    star.push_back({std::cos(angle) * radius, std::sin(angle) * radius});
  }
  clearButton_->icon()->drawSolidPoly(star, kSunnyIcon);

  // Dividing by one more than the number of colours leaves the same gap at both ends as between
  // swatches: five colours on a width of 640 are about 107 apart.
  const float colourStep = width / static_cast<float>(palette_.size() + 1);
  for (size_t i = 0; i < palette_.size(); ++i) {
    BoardDemoButton* swatch = addButton("Button_colour_" + std::to_string(i),
                                        {colourStep * static_cast<float>(i + 1), 52}, kColourRadius);
    swatch->icon()->drawDot({0, 0}, kColourRadius - 8, toColour4F(palette_[i]));
    colourButtons_.push_back(swatch);
  }
}

void BoardDemoScene::buildCoverageBubble() {
  const reef::Size size = getContentSize();
  DrawNode* bubble = DrawNode::create();
  const Vec2 centre(size.width - 70, size.height - 70);
  bubble->drawDot(centre, 52, kOutline);
  bubble->drawDot(centre, 48, kPearl);
  addChild(bubble, 10);
  coverageLabel_ = reef::LabelAtlas::create("0", "res/common/common_digits.png", 44, 60, '0');
  // Without the digits picture the bubble stays empty, and refreshCoverage skips the label.
  if (coverageLabel_) {
    coverageLabel_->setName("Label_coverage");
    coverageLabel_->setAnchorPoint({0.5f, 0.5f});
    coverageLabel_->setScale(0.8f);
    coverageLabel_->setPosition(centre);
    addChild(coverageLabel_, 11);
  }
}

void BoardDemoScene::listenToTouches() {
  auto* listener = reef::EventListenerTouchOneByOne::create();
  listener->setSwallowTouches(true);
  listener->onTouchBegan = [this](reef::Touch* touch, reef::Event*) {
    return onTouchBegan(touch->getLocation());
  };
  listener->onTouchMoved = [this](reef::Touch* touch, reef::Event*) { onTouchMoved(touch->getLocation()); };
  listener->onTouchEnded = [this](reef::Touch* touch, reef::Event*) { onTouchEnded(touch->getLocation()); };
  // A cancelled touch ends like a lifted one, so the stroke is closed and the percentage is
  // updated.
  listener->onTouchCancelled = [this](reef::Touch* touch, reef::Event*) {
    onTouchEnded(touch->getLocation());
  };
  reef::Director::instance().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, this);
}

bool BoardDemoScene::onTouchBegan(Vec2 point) {
  // Resetting the flag first means that after a tap on the bar, or a beginStroke that gave up,
  // finger moves draw nothing.
  stroking_ = false;
  // Only the starting point is compared with the bar, so a stroke begun above it may continue over
  // it. A touch at exactly 196 belongs to the bar.
  if (point.y > kToolBarHeight) {
    beginStroke(point);
    return true;
  }
  for (int i = 0; i < kToolCount; ++i) {
    if (toolButtons_[static_cast<size_t>(i)]->containsWorldPoint(point)) selectTool(static_cast<Tool>(i));
  }
  for (size_t i = 0; i < colourButtons_.size(); ++i) {
    if (colourButtons_[i]->containsWorldPoint(point)) selectColour(i);
  }
  if (eraserButton_->containsWorldPoint(point)) setErasing(!erasing_);
  if (undoButton_->containsWorldPoint(point)) undo();
  if (clearButton_->containsWorldPoint(point)) clearSlowly();
  return true;
}

void BoardDemoScene::onTouchMoved(Vec2 point) {
  // lastPoint_ moves only when something is drawn, so short moves add up: two moves of 1.5 in one
  // direction reach 3 and are drawn as one segment.
  if (stroking_ && point.distance(lastPoint_) >= kMinimumStep) strokeTo(point);
}

void BoardDemoScene::onTouchEnded(Vec2 point) {
  if (!stroking_) return;
  // The remainder that onTouchMoved held back is drawn now, unless it is shorter than 1 unit.
  if (point.distance(lastPoint_) >= 1) strokeTo(point);
  stroking_ = false;
  refreshCoverage();
}

void BoardDemoScene::ensureHairBoard() {
  if (!hairOverlay_) return;
  const std::string picture = BoardDemoPictures::HairName(colour_);
  // The board is changed only when the colour's picture differs, so further strokes in the same
  // colour stay on the same board.
  if (!hairOverlay_->IsCurrentNative(picture)) {
    hairOverlay_->ChangeGraphicsBoard(picture, BoardDemoPictures::kBrush, kWhite, false);
  }
}

void BoardDemoScene::beginStroke(Vec2 point) {
  reef::Texture2D* brushTexture = reef::TextureCache::instance().getTextureForKey(BoardDemoPictures::kBrush);
  // The brush texture is registered by pictures_.Make, so without the heroine's art no stroke
  // starts.
  if (!brushTexture) return;
  reef::Sprite* stamp = reef::Sprite::createWithTexture(brushTexture);
  // The scales enlarge the 20-pixel brush to 32 for the eraser and 30 for the clay sponge.
  if (erasing_) stamp->setScale(kEraserScale);
  if (tool_ == Tool::Clay && !erasing_) stamp->setScale(kSpongeScale);

  if (tool_ == Tool::Hair) {
    if (!hairOverlay_) return;
    // This has to come before the newest board is fetched, because changing the colour can replace
    // it. The eraser works on whatever board is there and needs no colour.
    if (!erasing_) ensureHairBoard();
    GraphicsBoard* top = hairOverlay_->getLatestGraphicsBoard();
    if (!top) return;
    // An undo tool serves one board only. When another board has become the newest, a fresh tool
    // replaces the old one, and undo no longer reaches the earlier board's strokes.
    if (!hairUndo_ || hairUndoBoard_ != top) {
      hairUndo_ = GraphicsBoardTool::Create(top);
      hairUndoBoard_ = top;
    }
    hairUndo_->PushRender();
    if (erasing_) {
      hairOverlay_->SetEraser(stamp, false);
    } else {
      hairOverlay_->SetBrush(stamp, kWhite);
    }
  } else {
    Target& target = targets_[indexOf(tool_)];
    if (!target.board) return;
    // The state is pushed before any paint lands, so that undo() can pop back to it. Testing the
    // board is enough because buildHeroine creates the undo for each slot that has one.
    target.undo->PushRender();
    if (erasing_) {
      target.board->SetEraser(stamp, false);
    } else {
      // Blush and clay pass white because their pictures carry their own colours, while eyeshadow
      // and lips are drawn in greys and white for tinting.
      const Color3B colour = target.paletteBrush ? palette_[colour_] : Color3B::WHITE;
      target.board->SetBrush(stamp, Color4B(colour, 255));
    }
  }
  // Set only at the end, so each early return above leaves the touch without a stroke.
  stroking_ = true;
  lastPoint_ = point;
}

void BoardDemoScene::strokeTo(Vec2 point) {
  GraphicsBoard* board = boardOf(tool_);
  if (!board || !board->native_sprite()) return;
  // Points in the picture's own units from its lower-left corner, as a blemish gives them.
  const Vec2 from = board->native_sprite()->convertToNodeSpace(lastPoint_);
  const Vec2 to = board->native_sprite()->convertToNodeSpace(point);
  if (tool_ == Tool::Hair) {
    if (erasing_) {
      hairOverlay_->EraserMove(from, to);
    } else {
      hairOverlay_->BrushMove(from, to);
    }
  } else {
    // Erasing also goes through BrushMove here, since beginStroke has already given the board an
    // eraser. The hair overlay has a separate call for it.
    board->BrushMove(from, to);
  }
  // The point is kept in touch coordinates, and the next segment starts where this one ended.
  lastPoint_ = point;
}

void BoardDemoScene::selectTool(Tool tool) {
  tool_ = tool;
  // Choosing a tool also leaves eraser mode, even when the same tool is tapped again.
  erasing_ = false;
  refreshButtons();
  refreshCoverage();
}

void BoardDemoScene::selectColour(size_t colour) {
  if (colour >= palette_.size()) return;
  colour_ = colour;
  // Hair switches its board as soon as a colour is picked. Other tools read colour_ when their
  // next stroke begins.
  if (tool_ == Tool::Hair) ensureHairBoard();
  refreshButtons();
}

void BoardDemoScene::setErasing(bool erasing) {
  erasing_ = erasing;
  refreshButtons();
}

void BoardDemoScene::undo() {
  if (tool_ == Tool::Hair) {
    // There is no hair undo before the first hair stroke or after a clear, and the tap then
    // changes nothing.
    if (hairUndo_) hairUndo_->PopRender();
  } else if (const Target& target = targets_[indexOf(tool_)]; target.undo) {
    target.undo->PopRender();
  }
  refreshCoverage();
}

void BoardDemoScene::clearSlowly() {
  for (Target& target : targets_) {
    if (!target.board) continue;
    target.board->ClearRenderTextureSlowly(1.0f);
    // The history goes together with the paint, so undo does not step back to strokes made before
    // the clear.
    target.undo->ClearRenders(false);
  }
  if (hairOverlay_) hairOverlay_->ClearGraphicsBoardsSlowly();
  // Forgetting both the tool and its board makes the next hair stroke build an undo for whichever
  // board is newest by then.
  hairUndo_.reset();
  hairUndoBoard_ = nullptr;
  // The count waits until just after the overlay's removal delay, because counting at once would
  // still find paint that is on its way out.
  scheduleOnce([this](float) { refreshCoverage(); }, OverlayGraphicsBoard::kSlowClearRemovalDelay + 0.1f,
               "refreshCoverage");
}

GraphicsBoard* BoardDemoScene::boardOf(Tool tool) const {
  // The newest overlay board can change with the colour, so it is looked up on each call.
  if (tool == Tool::Hair) return hairOverlay_ ? hairOverlay_->getLatestGraphicsBoard() : nullptr;
  return targets_[indexOf(tool)].board;
}

int BoardDemoScene::coveragePercent(Tool tool) const {
  GraphicsBoard* board = boardOf(tool);
  if (!board || !board->native_sprite()) return 0;
  // Hair is measured against the picture of the chosen colour, the other tools against the fixed
  // picture in their target.
  const std::string picture =
      tool == Tool::Hair ? BoardDemoPictures::HairName(colour_) : targets_[indexOf(tool)].picture;
  const reef::Image& reference = pictures_.image(picture);
  const reef::Size size = board->native_sprite()->getContentSize();
  const BoardCoverage coverage = BoardCoverage::Count(
      reference, board->ReadMaskImage(), static_cast<int>(size.width), static_cast<int>(size.height));
  // Integer division rounds down, so 199 of 200 shows 99 and only a complete cover shows 100. A
  // picture with nothing to count gives 0 and avoids dividing by zero.
  return coverage.total ? coverage.painted * 100 / coverage.total : 0;
}

void BoardDemoScene::refreshButtons() {
  for (int i = 0; i < kToolCount; ++i) {
    BoardDemoButton* button = toolButtons_[static_cast<size_t>(i)];
    button->setSelected(static_cast<Tool>(i) == tool_);
    // Each icon is redrawn, not just the chosen one, because eyeshadow, lips and hair show the
    // current palette colour.
    drawToolIcon(button->icon(), static_cast<Tool>(i), toColour4F(palette_[colour_]));
  }
  for (size_t i = 0; i < colourButtons_.size(); ++i) colourButtons_[i]->setSelected(i == colour_);
  eraserButton_->setSelected(erasing_);
}

void BoardDemoScene::refreshCoverage() {
  if (coverageLabel_) coverageLabel_->setString(std::to_string(coveragePercent(tool_)));
}

void runBoardDemo() {
  BoardDemoScene* scene = BoardDemoScene::create();
  if (!scene) {
    REEF_LOG_ERROR("BoardDemo: the demo scene cannot be made");
    return;
  }
  reef::Director& director = reef::Director::instance();
  // A scene that is already running is replaced; otherwise this one becomes the director's first.
  if (director.getRunningScene()) {
    director.replaceScene(scene);
  } else {
    director.runWithScene(scene);
  }
}
