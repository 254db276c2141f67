/*
 * Loads layout files and checks the node tree, the timeline and the error lines they produce. A
 * loaded tree is put in the running scene, then widgets are looked up by name and cast to the
 * expected type. Bad input is checked from two sides: what is left out of the result, and the
 * exact number of lines logged, so that neither silence nor a repeated message passes. Node
 * factories are registered for the whole process, so the fixture removes the one these tests use.
 */
#include <string>
#include <vector>

#include "engine/ui/UiTestSupport.h"
#include "ui/Button.h"
#include "ui/Helper.h"
#include "ui/ImageView.h"
#include "ui/LayoutLoader.h"
#include "ui/LoadingBar.h"
#include "ui/ScrollView.h"
#include "ui/Text.h"
#include "ui/TextAtlas.h"

namespace {

using reef::Color3B;
using reef::Node;
using reef::Size;
using reef::Vec2;
using namespace reef::ui;

class LayoutLoaderTest : public reef::testing::UiTest {
 protected:
  // A factory left behind would outlive the local variables it captured, and would also break the
  // test that expects "Particle" to be unknown. This runs after every test, including those that
  // registered nothing.
  void TearDown() override {
    LayoutLoader::unregisterNodeFactory("Particle");
    UiTest::TearDown();
  }

  // Loads the file and keeps its tree in the running scene.
  Node* load(const std::string& file) {
    Node* root = LayoutLoader::createNode(file);
    // A null root is passed through, so the caller decides whether that is a failure.
    if (root) scene()->addChild(root);
    return root;
  }

  template <typename T>
  T* find(Node* root, const std::string& name) {
    // A node of another type gives null just as a missing one does, so a non-null result proves
    // both the name and the type.
    return dynamic_cast<T*>(seekNodeByName(root, name));
  }
};

TEST_F(LayoutLoaderTest, BuildsEveryWidgetKindWithItsProperties) {
  Node* root = load("widgets.csb");
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->getName(), "Scene");
  EXPECT_EQ(root->getContentSize(), Size(640, 960));

  auto* blocker = find<Layout>(root, "Panel_geceng");
  ASSERT_NE(blocker, nullptr);
  EXPECT_TRUE(blocker->isTouchEnabled());
  EXPECT_EQ(blocker->getBackGroundColorType(), Layout::BackGroundColorType::Solid);
  EXPECT_EQ(blocker->getBackGroundColor(), (Color3B{120, 200, 220}));
  EXPECT_EQ(blocker->getAnchorPoint(), Vec2(0, 0));

  auto* card = find<ImageView>(root, "Image_bg");
  ASSERT_NE(card, nullptr);
  EXPECT_TRUE(card->isScale9Enabled());
  EXPECT_EQ(card->getContentSize(), Size(560, 200)) << "scale 9 keeps the layout's size";
  EXPECT_EQ(card->getVirtualRendererSize(), Size(64, 64));
  // The insets describe the centre piece: 24 + 16 + 24 = 64 in both directions, so a 24 pixel
  // border keeps its size while the middle stretches.
  EXPECT_EQ(card->getCapInsets(), reef::Rect(24, 24, 16, 16));
  EXPECT_EQ(card->getPosition(), Vec2(320, 800));

  auto* title = find<Text>(root, "Text_title");
  ASSERT_NE(title, nullptr);
  // The lookup started at the root, so the parent has to be checked separately to prove the
  // nesting.
  EXPECT_EQ(title->getParent(), card);
  EXPECT_EQ(title->getString(), "Lagoona");
  EXPECT_GT(title->getContentSize().width, 100) << "the size follows the text";
  EXPECT_EQ(find<Text>(root, "Text_text")->getContentSize(), Size(480, 60)) << "a text area";

  auto* ok = find<Button>(root, "Button_ok");
  ASSERT_NE(ok, nullptr);
  EXPECT_EQ(ok->getTag(), 7);
  EXPECT_EQ(ok->getContentSize(), Size(200, 90)) << "the normal picture's size";
  EXPECT_TRUE(ok->isTouchEnabled());
  EXPECT_TRUE(ok->isPressedActionEnabled());
  EXPECT_EQ(ok->getTitleText(), "OK");
  auto* no = find<Button>(root, "Button_no");
  EXPECT_FALSE(no->isEnabled());
  EXPECT_FALSE(no->isBright());

  auto* bar = find<LoadingBar>(root, "LoadingBar_jindutiao");
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->getPercent(), 60);
  EXPECT_EQ(bar->getLocalZOrder(), -1);
  EXPECT_EQ(bar->getContentSize(), Size(400, 40));
  // This is the middle of the 640 x 960 root, so the offsets of the panel and the bar have to add
  // up exactly.
  EXPECT_EQ(bar->getWorldPosition(), Vec2(320, 480)) << "inside a centred 420 x 60 panel";

  auto* gold = find<TextAtlas>(root, "AtlasLabel_value");
  ASSERT_NE(gold, nullptr);
  EXPECT_EQ(gold->getString(), "12345");
  EXPECT_EQ(gold->getContentSize(), Size(120, 32));

  auto* rotated = find<ImageView>(root, "Image_rotated");
  ASSERT_NE(rotated, nullptr);
  EXPECT_EQ(rotated->getRotation(), 30);
  // The scales are compared exactly, so the number read from the file has to become the same float
  // as 1.4f.
  EXPECT_EQ(rotated->getScaleX(), 1.4f);
  EXPECT_EQ(rotated->getScaleY(), 1.0f);
  EXPECT_EQ(rotated->getOpacity(), 200);
  EXPECT_EQ(rotated->getColor(), (Color3B{255, 200, 200}));
  // The content size is the unscaled one: it stays 80 wide although the node is drawn 1.4 times
  // wider.
  EXPECT_EQ(rotated->getContentSize(), Size(80, 80));

  auto* list = find<ScrollView>(root, "ScrollView_submenu");
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->getDirection(), ScrollView::Direction::Vertical);
  EXPECT_TRUE(list->isBounceEnabled());
  EXPECT_EQ(list->getInnerContainerSize(), Size(200, 660));
  // Positions count from the bottom. With content 660 high, an offset of -320 puts its top at 340,
  // the top edge of the view.
  EXPECT_EQ(list->getInnerContainerPosition(), Vec2(0, -320)) << "the top of the content shows";
  // Counting and looking up by tag on the list reach the items themselves; the inner container
  // that moves them does not show up as a child.
  EXPECT_EQ(list->getChildrenCount(), 5u);
  EXPECT_EQ(list->getChildByTag(166), seekWidgetByName(root, "Image_item3"));
  EXPECT_TRUE(seekWidgetByName(root, "Image_item3")->isTouchEnabled());

  Node* nested = seekNodeByName(root, "Panel_loading");
  ASSERT_NE(nested, nullptr) << "the ProjectNode's own name replaces the nested root's";
  EXPECT_EQ(nested->getPosition(), Vec2(360, 120));
  EXPECT_NE(nested->getChildByName("Image_star"), nullptr);
  // The file is loaded with a single createNode call, so the nested layout's timeline has to be
  // started by the loader itself.
  EXPECT_EQ(nested->getNumberOfRunningActions(), 1u) << "its timeline plays";
  // The message is evaluated only when the check fails, and then there is a first line to read.
  EXPECT_TRUE(reef::errorLines().empty()) << reef::errorLines().front();
}

TEST_F(LayoutLoaderTest, LookupByNameIsDepthFirstAndIncludesTheRoot) {
  Node* root = load("widgets.csb");
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(seekNodeByName(root, "Scene"), root);
  // Widget lookups pass over nodes that are not widgets, even when the name matches.
  EXPECT_EQ(seekWidgetByName(root, "Scene"), nullptr) << "the root is a plain node";
  EXPECT_EQ(root->findDescendantByName("Text_text"), seekWidgetByName(root, "Text_text"));
  EXPECT_EQ(seekWidgetByTag(root, 168), seekWidgetByName(root, "Image_item5"));
  EXPECT_EQ(seekNodeByName(root, "Image_nothing"), nullptr);
  EXPECT_EQ(seekNodeByName(nullptr, "Scene"), nullptr);
}

TEST_F(LayoutLoaderTest, FilesThatGiveNothing) {
  struct Case {
    const char* file;
    const char* why;
  };
  for (const Case& c :
       {Case{"nothere.csb", "not found"}, Case{"broken.csb", "bad JSON"}, Case{"newer.csb", "version 2"}}) {
    // Clearing for each case makes the total of one line below apply to this file alone.
    reef::clearErrorLines();
    EXPECT_EQ(LayoutLoader::createNode(c.file), nullptr) << c.file;
    // The second attempt on the same file fails as well but must not log again, which is why the
    // counts are taken after both calls.
    EXPECT_EQ(LayoutLoader::createTimeline(c.file), nullptr) << c.file;
    // One line for the file, however often it is loaded.
    EXPECT_EQ(errorsMentioning({c.file, c.why}), 1) << c.file;
    EXPECT_EQ(reef::errorLines().size(), 1u) << c.file;
  }
}

TEST_F(LayoutLoaderTest, BadNodesAreSkippedAndBadValuesIgnored) {
  Node* root = load("bad_values.csb");
  ASSERT_NE(root, nullptr);

  auto* image = find<ImageView>(root, "Image_badpos");
  ASSERT_NE(image, nullptr);
  // The unreadable position leaves the default in place, without costing the node its other
  // properties.
  EXPECT_EQ(image->getPosition(), Vec2(0, 0));
  EXPECT_EQ(image->getContentSize(), Size(10, 10)) << "the good properties still apply";
  auto* panel = find<Layout>(root, "Panel_ok");
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->getPosition(), Vec2(5, 6));
  // Both values are defaults: the bad opacity and colour are dropped one by one, while the
  // position above is still applied.
  EXPECT_EQ(panel->getOpacity(), 255);
  EXPECT_EQ(panel->getColor(), Color3B::WHITE);
  // The file says "diagonal"; an unknown direction falls back to vertical.
  EXPECT_EQ(find<ScrollView>(root, "ScrollView_1")->getDirection(), ScrollView::Direction::Vertical);
  EXPECT_EQ(seekNodeByName(root, "Gizmo_1"), nullptr);
  // Skipping a node of unknown type takes its whole subtree along, and the child gets no error
  // line of its own.
  EXPECT_EQ(seekNodeByName(root, "Inside_gizmo"), nullptr) << "with its children";
  EXPECT_EQ(seekNodeByName(root, "Node_untyped"), nullptr);
  EXPECT_EQ(seekNodeByName(root, "Particle_1"), nullptr) << "no factory registered";

  // Only the first entry spells out its type, from which the list's element type is deduced. Each
  // entry holds the fragments that one error line must contain together.
  for (const auto& fragments : {std::initializer_list<const char*>{"Image_badpos", "\"position\""},
                                {"Gizmo_1", "unknown node type \"Gizmo\""},
                                {"Panel_ok", "\"opacity\""},
                                {"Panel_ok", "\"color\""},
                                {"Node_untyped", "\"type\""},
                                {"ScrollView_1", "\"direction\"", "diagonal"},
                                {"Particle_1", "unknown node type \"Particle\""}}) {
    std::string joined;
    for (const char* fragment : fragments) joined += std::string(fragment) + " ";
    EXPECT_EQ(errorsMentioning(fragments), 1) << joined;
  }
  EXPECT_EQ(errorsMentioning({"bad_values.csb"}), 7) << "every line names the file";
  // Seven problems are listed above, so a total of seven shows that nothing else was reported.
  EXPECT_EQ(reef::errorLines().size(), 7u);
}

TEST_F(LayoutLoaderTest, RegisteredFactoriesBuildTheirNodes) {
  std::string seenFile;
  LayoutLoader::registerNodeFactory("Particle", [&](const LayoutProperties& properties) -> Node* {
    // The factory only creates the node; it sets neither position nor tag.
    seenFile = properties.text("file").value_or("");
    return Node::create();
  });
  Node* root = load("bad_values.csb");
  Node* particle = seekNodeByName(root, "Particle_1");
  ASSERT_NE(particle, nullptr);
  EXPECT_EQ(seenFile, "res/anim/bubbles.plist");
  EXPECT_EQ(particle->getPosition(), Vec2(1, 2)) << "the loader applies the common properties";
  EXPECT_EQ(particle->getTag(), 5);

  // Registering the same name again replaces the earlier factory.
  LayoutLoader::registerNodeFactory("Particle", [](const LayoutProperties& properties) -> Node* {
    properties.error("no such particle file");
    return nullptr;
  });
  reef::clearErrorLines();
  // The first tree is still in the scene with its own "Particle_1", so the search has to start
  // from the new root.
  root = load("bad_values.csb");
  EXPECT_EQ(seekNodeByName(root, "Particle_1"), nullptr);
  EXPECT_EQ(errorsMentioning({"Particle_1", "no such particle file"}), 1);
  EXPECT_EQ(errorsMentioning({"Particle_1", "made no node"}), 0) << "the factory has said why";

  // A factory that makes nothing without a word gets the loader's line.
  LayoutLoader::registerNodeFactory("Particle", [](const LayoutProperties&) -> Node* { return nullptr; });
  reef::clearErrorLines();
  root = load("bad_values.csb");
  EXPECT_EQ(seekNodeByName(root, "Particle_1"), nullptr);
  EXPECT_EQ(errorsMentioning({"Particle_1", "made no node"}), 1);
}

TEST_F(LayoutLoaderTest, ALayoutThatIncludesItselfStops) {
  Node* root = load("self_nested.csb");
  ASSERT_NE(root, nullptr);
  int depth = 0;
  for (Node* node = root->getChildByName("Again"); node; node = node->getChildByName("Again")) ++depth;
  // The root layout is the first level and seven more fit below it. The eighth level's reference
  // to itself is refused, which gives the single error line.
  EXPECT_EQ(depth, 7);
  EXPECT_EQ(errorsMentioning({"self_nested.csb", "nested more than 8"}), 1);
}

// Four self-references per level would build 4^8 layouts before the depth
// limit (the game hangs); one load tries a bounded number and says so once.
TEST_F(LayoutLoaderTest, ALayoutThatIncludesItselfManyTimesStopsSoon) {
  Node* root = load("self_nested_fanout.csb");
  ASSERT_NE(root, nullptr);
  int nodes = 0;
  // The tree is walked with an explicit stack, and the root is part of the count.
  std::vector<Node*> pending{root};
  while (!pending.empty()) {
    Node* node = pending.back();
    pending.pop_back();
    ++nodes;
    for (Node* child : node->getChildren()) pending.push_back(child);
  }
  EXPECT_GE(nodes, 9) << "the first chain, eight deep, is built";
  // Unlimited expansion would reach 4^8 = 65536 layouts at the deepest level alone, so this bound
  // shows that the load gave up early.
  EXPECT_LE(nodes, 257);
  EXPECT_EQ(errorsMentioning({"self_nested_fanout.csb", "does a file include itself?"}), 1);
  EXPECT_EQ(reef::errorLines().size(), 1u) << reef::errorLines().back();

  reef::clearErrorLines();
  // The load above used up its allowance. If that count carried over, this layout would fail or
  // report a different error.
  EXPECT_NE(load("self_nested.csb"), nullptr) << "the next load starts afresh";
  EXPECT_EQ(errorsMentioning({"self_nested.csb", "nested more than 8"}), 1);
}

TEST_F(LayoutLoaderTest, BadTimelineEntriesAreSkipped) {
  // Loading this file's tree logs seven lines about its nodes. Building only the timeline must
  // report none of those, just the five checked below.
  ActionTimeline* timeline = LayoutLoader::createTimeline("bad_values.csb");
  ASSERT_NE(timeline, nullptr);
  EXPECT_FALSE(timeline->isAnimationInfoExists("backwards"));
  EXPECT_TRUE(timeline->isAnimationInfoExists("good"));
  // Of tracks 0, 1 and 2 only the last survives: track 0 has a bad property and track 1 points at
  // an action tag that is not found.
  ASSERT_EQ(timeline->getTracks().size(), 1u);
  EXPECT_EQ(timeline->getTracks()[0].keyframes().size(), 2u) << "the keyframe with a bad value is dropped";
  // Keyframe 0 of the file is dropped, so keyframe 1 moves to index 0. Its unknown easing is
  // reported but costs only the easing, which becomes linear.
  EXPECT_EQ(timeline->getTracks()[0].keyframes()[0].easing, EasingCurve::Linear);
  EXPECT_EQ(errorsMentioning({"bad_values.csb", "animation 0"}), 1);
  EXPECT_EQ(errorsMentioning({"track 0", "\"property\""}), 1);
  EXPECT_EQ(errorsMentioning({"track 1", "action tag 999"}), 1);
  EXPECT_EQ(errorsMentioning({"track 2", "keyframe 0", "bad \"value\""}), 1);
  EXPECT_EQ(errorsMentioning({"track 2", "keyframe 1", "\"easing\""}), 1);
  EXPECT_EQ(reef::errorLines().size(), 5u);
}

}  // namespace
