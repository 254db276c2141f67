/*
 * Loads the boy's figure, stacks his clothes in a fixed order and lets other code move him, hide
 * single pieces or take his picture. init must succeed first: it finds the panel and the clothing
 * pictures that the other methods work on. Those methods check for a missing panel or piece, so an
 * incomplete layout costs a feature and not the room. Moving and scaling act on the panel, so the
 * clothes and blemishes on it follow, while the picture is taken from the layout's root.
 */
#include "GUI/Game/PersonboyLayer.h"

#include "Entity/Monster.h"
#include "GUI/Game/LayerPicture.h"
#include "GUI/Game/PersonMonsters.h"
#include "GUI/UIFactory.h"
#include "Support/SupLayout.h"
#include "Support/SupWidget.h"
#include "actions/MoveTo.h"
#include "actions/ScaleTo.h"
#include "actions/Spawn.h"
#include "base/Log.h"
#include "ui/Helper.h"
#include "ui/ImageView.h"
#include "ui/LayoutLoader.h"

namespace {

// Drawing order from back to front: the cape's back (1) lies behind trousers, shoes and top, and
// its front (5) covers them. Keep the values ascending when a piece is added, or the cape no
// longer wraps around him.
constexpr int kCapeBackOrder = 1;
constexpr int kTrousersOrder = 2;
constexpr int kShoesOrder = 3;
constexpr int kTopOrder = 4;
constexpr int kCapeFrontOrder = 5;

// Each axis has its own factor, so a design position keeps its relative place on a screen of
// another shape.
reef::Vec2 scaled(reef::Vec2 designPos) { return {designPos.x * SUP_SCALE_X, designPos.y * SUP_SCALE_Y}; }

// The node is none when the layout lacks the piece; the call then changes nothing.
void showPiece(reef::Node* node, bool visible) {
  if (node) node->setVisible(visible);
}

}  // namespace

PersonboyLayer::PersonboyLayer(EGameRole role) : Form(WINDOW_PERSON_BOY), role(role) {}

PersonboyLayer::~PersonboyLayer() = default;

bool PersonboyLayer::init() {
  if (!Form::init()) return false;
  setKeyboardEnabled(false);
  m_pRoot = reef::ui::LayoutLoader::createNode(kLayoutFile);
  if (!m_pRoot) return false;  // the loader has said why; the room plays without him
  addChild(m_pRoot);
  personPanel = reef::ui::seekNodeByName(m_pRoot, "Panel_person");
  if (!personPanel) {
    REEF_LOG_ERROR("PersonboyLayer: %s lacks Panel_person; no boy", kLayoutFile);
    return false;
  }
  // The layout stores a design position, so it is scaled once here. homePosition is read
  // afterwards and is therefore in screen units; passing it to setPersonPosition would scale it a
  // second time.
  personPanel->setPosition(scaled(personPanel->getPosition()));
  homePosition = personPanel->getPosition();
  upperBody = sup::SupWidget::find<reef::ui::ImageView>(personPanel, "Image_shang", kLayoutFile);
  lowerBody = sup::SupWidget::find<reef::ui::ImageView>(personPanel, "Image_xiabanshen", kLayoutFile);
  capeFront = sup::SupWidget::find<reef::ui::ImageView>(personPanel, "Image_pijian_qian", kLayoutFile);
  capeBack = sup::SupWidget::find<reef::ui::ImageView>(personPanel, "Image_pijian_hou", kLayoutFile);
  top = sup::SupWidget::find<reef::ui::ImageView>(personPanel, "Image_yifu_shang", kLayoutFile);
  trousers = sup::SupWidget::find<reef::ui::ImageView>(personPanel, "Image_kuzi", kLayoutFile);
  shoes = sup::SupWidget::find<reef::ui::ImageView>(personPanel, "Image_xie", kLayoutFile);
  const std::pair<reef::Node*, int> orders[] = {{capeBack, kCapeBackOrder},
                                                {trousers, kTrousersOrder},
                                                {shoes, kShoesOrder},
                                                {top, kTopOrder},
                                                {capeFront, kCapeFrontOrder}};
  // The two body pictures are not in this list and keep the order the layout gave them.
  for (const auto& [node, order] : orders)
    if (node) node->setLocalZOrder(order);
  return true;
}

void PersonboyLayer::setPersonPosition(reef::Vec2 designPos, float scale) {
  if (!personPanel) return;
  personPanel->setPosition(scaled(designPos));
  personPanel->setScale(scale);
}

void PersonboyLayer::MoveToPersonPosition(reef::Vec2 designPos, float scale) {
  if (!personPanel) return;
  // Spawn runs both actions at once over the same 0.3 s, so he arrives and reaches his new size
  // together.
  personPanel->runAction(reef::Spawn::create(reef::MoveTo::create(kMoveSeconds, scaled(designPos)),
                                             reef::ScaleTo::create(kMoveSeconds, scale)));
}

void PersonboyLayer::addMonstersToPerson(EGameRoom room) {
  // Each record gets the same panel, whatever its type. The form search starts at this layer's
  // parent, so add the layer to the scene before calling this.
  person_monsters::place(
      room, [this](const Monster&) { return personPanel; },
      person_monsters::findPlayForm(this, WINDOW_DRESS_BOY));
}

void PersonboyLayer::setBoyKuziVisble(bool visible) { showPiece(trousers, visible); }

void PersonboyLayer::setBoyXieVisble(bool visible) { showPiece(shoes, visible); }

void PersonboyLayer::setBoyShangyiVisble(bool visible) { showPiece(top, visible); }

void PersonboyLayer::setBoypijianVisble(bool visible) {
  // Front and back change together, or half a cape would stay on him.
  showPiece(capeFront, visible);
  showPiece(capeBack, visible);
}

reef::Node* PersonboyLayer::getPictureRender() {
  // The root gets the window's size before it is drawn, whatever size the layout file gave it.
  if (m_pRoot) m_pRoot->setContentSize({m_winWidth, m_winHeight});
  return renderLayerPicture(m_pRoot);
}

Form* UIFactory::showPersonBoyForm(EGameRole role) { return show<PersonboyLayer>(WINDOW_PERSON_BOY, role); }
