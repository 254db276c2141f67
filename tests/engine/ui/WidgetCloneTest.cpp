/*
 * Checks that cloning a widget gives an independent widget of the same kind with the same look,
 * children and handlers. The tests build a model, clone it and compare the two; some then change
 * or tap one of them to see that the other is not affected. Touch handling is the delicate part:
 * handlers are copied, while the copy takes touches through a registration of its own.
 */
#include <vector>

#include "engine/ui/UiTestSupport.h"
#include "render/Sprite.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/LoadingBar.h"
#include "ui/Text.h"
#include "ui/TextAtlas.h"

namespace {

using reef::Node;
using reef::Size;
using reef::TouchPhase;
using reef::Vec2;
using namespace reef::ui;

class WidgetCloneTest : public reef::testing::UiTest {};

// The house shop's price tag: a picture holding a coin and a digit label.
ImageView* makePriceTag() {
  // The values are set away from those of a plain widget, so a property that clone forgets shows
  // up as a wrong value in the copy.
  ImageView* tag = ImageView::create("res/ui/bar.png");
  tag->setName("Image_gold_di");
  tag->setTag(30001);
  tag->setPosition({55, 20});
  tag->setScale(0.5f, 0.8f);
  tag->setRotation(5);
  tag->setOpacity(180);
  tag->setColor({128, 128, 128});
  ImageView* coin = ImageView::create("res/ui/star.png");
  coin->setName("Image_gold");
  coin->setPosition({30, 20});
  tag->addChild(coin, 2);
  // The arguments are the text, its digit picture, a 24 x 32 cell and the character of the first
  // cell; three digits make the 72 x 32 checked in the copy.
  TextAtlas* price = TextAtlas::create("250", "res/ui/digits.png", 24, 32, "0");
  price->setName("AtlasLabel_gold");
  price->setPosition({120, 20});
  tag->addChild(price, 3);
  return tag;
}

TEST_F(WidgetCloneTest, DeepCopyWithChildrenAndProperties) {
  ImageView* model = makePriceTag();
  // The cast also checks that the copy is an ImageView like the model and not just some widget.
  auto* copy = dynamic_cast<ImageView*>(model->clone());
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, model);
  EXPECT_EQ(copy->getName(), "Image_gold_di");
  EXPECT_EQ(copy->getTag(), 30001);
  EXPECT_EQ(copy->getRenderFile(), "res/ui/bar.png");
  EXPECT_EQ(copy->getContentSize(), Size(400, 40));
  EXPECT_EQ(copy->getPosition(), Vec2(55, 20));
  EXPECT_EQ(copy->getScaleX(), 0.5f);
  EXPECT_EQ(copy->getScaleY(), 0.8f);
  EXPECT_EQ(copy->getRotation(), 5);
  EXPECT_EQ(copy->getOpacity(), 180);
  EXPECT_EQ(copy->getColor(), (reef::Color3B{128, 128, 128}));

  auto* coin = dynamic_cast<ImageView*>(copy->getChildByName("Image_gold"));
  auto* price = dynamic_cast<TextAtlas*>(copy->getChildByName("AtlasLabel_gold"));
  ASSERT_TRUE(coin && price);
  EXPECT_NE(coin, model->getChildByName("Image_gold"));
  EXPECT_EQ(coin->getLocalZOrder(), 2);
  EXPECT_EQ(price->getLocalZOrder(), 3);
  // The coin's own opacity was never set; the 180 comes down from the copied tag.
  EXPECT_EQ(coin->getDisplayedOpacity(), 180) << "cascading works in the copy";
  EXPECT_EQ(price->getString(), "250");
  EXPECT_EQ(price->getContentSize(), Size(72, 32));

  price->setString("9");
  EXPECT_EQ(dynamic_cast<TextAtlas*>(model->getChildByName("AtlasLabel_gold"))->getString(), "250");
}

TEST_F(WidgetCloneTest, HandlersAndTouchSettingsCopyButNotTheRegistration) {
  Button* model = Button::create("res/ui/button.png", "res/ui/button_pressed.png");
  model->setPosition({200, 300});
  model->setSwallowTouches(false);
  model->setPressedActionEnabled(true);
  model->setTitleText("Go");
  std::vector<reef::Ref*> clicked;
  model->addClickEventListener([&](reef::Ref* sender) { clicked.push_back(sender); });
  scene()->addChild(model);

  auto* copy = dynamic_cast<Button*>(model->clone());
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(copy->isTouchEnabled());
  EXPECT_FALSE(copy->isSwallowTouches());
  EXPECT_TRUE(copy->isPressedActionEnabled());
  EXPECT_EQ(copy->getTitleText(), "Go");
  EXPECT_EQ(copy->getPressedFile(), "res/ui/button_pressed.png");
  copy->setPosition({500, 300});
  scene()->addChild(copy);

  tap({500, 300});
  EXPECT_EQ(clicked, (std::vector<reef::Ref*>{copy})) << "the copy answers for itself";
  tap({200, 300});
  EXPECT_EQ(clicked.back(), model);

  // The copy stays in the scene and is only switched off. The clicks so far came from the copy and
  // the model; a registration shared by both would lose the third one.
  copy->setTouchEnabled(false);
  tap({200, 300});
  EXPECT_EQ(clicked.size(), 3u) << "switching the copy off leaves the model's listener alone";
}

TEST_F(WidgetCloneTest, OnlyWidgetsAndPlainContainersAreCopied) {
  ImageView* model = ImageView::create("res/ui/card.png");
  Node* group = Node::create();
  group->setName("Node_group");
  group->addChild(LoadingBar::create("res/ui/bar.png", 30));
  model->addChild(group);
  reef::Sprite* sprite = reef::Sprite::create("res/ui/star.png");
  // A plain Node is copied along with the widgets inside it, but a sprite is left out. Code that
  // hangs sprites on a model has to add them to the clones itself.
  sprite->setName("Sprite_added_by_code");
  model->addChild(sprite);

  Widget* copy = model->clone();
  Node* groupCopy = copy->getChildByName("Node_group");
  ASSERT_NE(groupCopy, nullptr);
  ASSERT_EQ(groupCopy->getChildrenCount(), 1u);
  auto* bar = dynamic_cast<LoadingBar*>(groupCopy->getChildren().front());
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->getPercent(), 30);
  EXPECT_EQ(copy->getChildByName("Sprite_added_by_code"), nullptr);
}

TEST_F(WidgetCloneTest, TextClonesKeepTheirLook) {
  Text* model = Text::create("Hello", "ComicNeue-Bold.otf", 30);
  model->setTextColor({10, 20, 30, 255});
  model->setTextHorizontalAlignment(Text::HorizontalAlignment::Right);
  auto* copy = dynamic_cast<Text*>(model->clone());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->getString(), "Hello");
  EXPECT_EQ(copy->getFontSize(), 30);
  EXPECT_EQ(copy->getTextColor(), (reef::Color4B{10, 20, 30, 255}));
  EXPECT_EQ(copy->getTextHorizontalAlignment(), Text::HorizontalAlignment::Right);
  EXPECT_EQ(copy->getContentSize(), model->getContentSize());
  // Without a usable font both texts could measure 0 x 0, and the comparison above would pass with
  // nothing to show.
  EXPECT_GT(copy->getContentSize().width, 0);
}

}  // namespace
