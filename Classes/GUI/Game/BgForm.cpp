/*
 * Builds one room's background out of a layout that holds the panels of several rooms. The room's
 * row in the room table picks the panel, the image and the extras; init loads the layout, takes
 * out the panels the row does not name and keeps pointers to the rest. The static picture list
 * reads the same layout as plain JSON, without building nodes, and tells init which preloaded
 * pictures belong to other rooms. A missing panel or image does not make init fail, so the later
 * calls that swap, switch or scale pictures test their pointers first.
 */
#include "GUI/Game/BgForm.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <cstring>
#include <optional>

#include "GUI/FormLayout.h"
#include "GUI/Game/LayerPicture.h"
#include "GUI/Game/RoomTable.h"
#include "GUI/UIFactory.h"
#include "SceneManager.h"
#include "anim/ParticleSystem.h"
#include "anim/SkeletonAnimation.h"
#include "base/FileUtils.h"
#include "base/Log.h"
#include "render/RenderTexture.h"
#include "render/TextureCache.h"
#include "scene/Director.h"
#include "ui/Helper.h"
#include "ui/ImageView.h"
#include "ui/Layout.h"
#include "ui/LayoutLoader.h"

BgForm::BgForm(EGameRoom room) : Form(WINDOW_BACKGROUND), m_eRoom(room) {}

BgForm::~BgForm() = default;

const char* BgForm::panelName(EGameRoom room) {
  const RoomEntry* row = roomEntry(room);
  return row ? row->backgroundPanel : nullptr;
}

namespace {

constexpr const char* kBackdropPanel = "Panel_Paizhao";

// Every picture named under a layout node (".png" values), depth first.
void collectPictures(const rapidjson::Value& node, std::vector<std::string>& pictures) {
  // The text must be longer than the ending itself, so a bare ".png" is left out. Member names are
  // not looked at, only values, and a picture named twice is listed twice.
  if (node.IsString()) {
    const std::string text = node.GetString();
    if (text.size() > 4 && text.compare(text.size() - 4, 4, ".png") == 0) pictures.push_back(text);
  } else if (node.IsObject()) {
    for (const auto& member : node.GetObject()) collectPictures(member.value, pictures);
  } else if (node.IsArray()) {
    for (const auto& element : node.GetArray()) collectPictures(element, pictures);
  }
}

// The layout node of that name among `node` and its descendants.
const rapidjson::Value* findNamed(const rapidjson::Value& node, const char* name) {
  if (!node.IsObject()) return nullptr;
  // A node is tested before its children, so of two nodes with the same name the first one met
  // depth first wins.
  const auto own = node.FindMember("name");
  if (own != node.MemberEnd() && own->value.IsString() && std::strcmp(own->value.GetString(), name) == 0)
    return &node;
  // The search goes down through "children" arrays only; a matching "name" inside some other
  // member is not found.
  const auto children = node.FindMember("children");
  if (children == node.MemberEnd() || !children->value.IsArray()) return nullptr;
  for (const auto& child : children->value.GetArray()) {
    if (const rapidjson::Value* found = findNamed(child, name)) return found;
  }
  return nullptr;
}

}  // namespace

std::vector<std::string> BgForm::pictureFiles(EGameRoom room) {
  std::vector<std::string> pictures;
  const RoomEntry* row = roomEntry(room);
  const std::optional<std::string> text = reef::FileUtils::instance().readText(kLayoutFile);
  if (!row || !text) return pictures;  // the form's own load says why
  rapidjson::Document layout;
  layout.Parse(text->c_str(), text->size());
  if (layout.HasParseError()) return pictures;
  // The second entry is null for a room without a backdrop and is then skipped. Where both exist,
  // the room panel's pictures come first.
  for (const char* panel : {row->backgroundPanel, row->backdropPanel ? kBackdropPanel : nullptr}) {
    if (!panel) continue;
    if (const rapidjson::Value* node = findNamed(layout, panel)) collectPictures(*node, pictures);
  }
  return pictures;
}

// Works by difference: what the layout names, less what this room uses. A picture shared with
// another room is in the own list and therefore stays. For an unknown room the own list is empty,
// so everything the layout names is released.
void BgForm::releaseOtherBackgrounds() const {
  // Decoded ahead only because the layout names them: the preload need not keep them.
  const std::vector<std::string> own = pictureFiles(m_eRoom);
  std::vector<std::string> others;
  for (std::string& picture : reef::TextureCache::picturesNamedIn(kLayoutFile)) {
    if (std::find(own.begin(), own.end(), picture) == own.end()) others.push_back(std::move(picture));
  }
  if (SceneManager::hasInstance()) SceneManager::instance()->releasePreloadedPictures(others);
}

bool BgForm::init() {
  if (!Form::init()) return false;
  setKeyboardEnabled(false);
  m_pBgRoot = reef::ui::LayoutLoader::createNode(kLayoutFile);
  if (!m_pBgRoot) return true;  // logged by the loader; an empty background
  m_pRoot = m_pBgRoot;
  addChild(m_pBgRoot);
  // Only the room's own panel stays: the others' pictures would stay loaded for nothing.
  const RoomEntry* row = roomEntry(m_eRoom);
  for (const RoomEntry& other : roomTable()) {
    // Compared by panel name and not by room, so two rows that share a panel do not remove it from
    // each other. Without a row nothing is spared and every panel in the table goes.
    if (row && std::strcmp(other.backgroundPanel, row->backgroundPanel) == 0) continue;
    if (reef::Node* panel = reef::ui::seekNodeByName(m_pBgRoot, other.backgroundPanel))
      panel->removeFromParent();
  }
  if (!row || !row->backdropPanel) {
    if (reef::Node* backdrop = reef::ui::seekNodeByName(m_pBgRoot, kBackdropPanel))
      backdrop->removeFromParent();
  }
  releaseOtherBackgrounds();
  if (!row) return true;  // logged; an empty background
  // The cast gives null both for a missing panel and for a node of another type; either way the
  // form stays up without a room panel.
  m_pRoomPanel = dynamic_cast<reef::ui::Layout*>(reef::ui::seekNodeByName(m_pBgRoot, row->backgroundPanel));
  if (!m_pRoomPanel) {
    REEF_LOG_ERROR("%s has no panel %s", kLayoutFile, row->backgroundPanel);
    return true;
  }
  FormLayout::stretchToScreen(m_pRoomPanel);
  m_pRoomPanel->setVisible(true);
  const char* imageName = row->backgroundImage;
  m_pBgImage = dynamic_cast<reef::ui::ImageView*>(reef::ui::seekNodeByName(m_pRoomPanel, imageName));
  if (!m_pBgImage) REEF_LOG_ERROR("%s: %s has no %s", kLayoutFile, row->backgroundPanel, imageName);
  // A room with a backdrop returns from this block, so the light beam and bubbles of its row are
  // not looked at. The backdrop starts hidden and appears with ChangeCameraBg(false).
  if (row->backdropPanel) {
    m_pBackdropPanel = dynamic_cast<reef::ui::Layout*>(reef::ui::seekNodeByName(m_pBgRoot, kBackdropPanel));
    if (m_pBackdropPanel) {
      FormLayout::stretchToScreen(m_pBackdropPanel);
      m_pBackdropImage =
          dynamic_cast<reef::ui::ImageView*>(reef::ui::seekNodeByName(m_pBackdropPanel, "Image_bg"));
      m_pBackdropPanel->setVisible(false);
    }
    return true;
  }
  if (row->lightBeam) addLightBeam();
  if (row->bubbles) addBubbles();
  return true;
}

void BgForm::addLightBeam() {
  reef::Node* beamPanel = reef::ui::seekNodeByName(m_pRoomPanel, "Panel_guang");
  if (!beamPanel) return;
  // The room panel is stretched to the screen: the beam keeps its shape and
  // stands where the stretched layout puts it.
  const reef::Vec2 layoutPos = beamPanel->getPosition();
  // Cancels the parent's stretch: under a room panel scaled by 1.25 x 1.6 the beam gets 0.8 x
  // 0.625, which multiplies out to 1 x 1. Any scale the layout gave the beam panel is replaced.
  beamPanel->setScale(1.0f / m_pRoomPanel->getScaleX(), 1.0f / m_pRoomPanel->getScaleY());
  beamPanel->setPosition(layoutPos);
  if (auto* beam = reef::SkeletonAnimation::create(kBeamSkeleton, kBeamAtlas, 1.0f)) {
    beam->setAnimation(0, "animation", true);
    beamPanel->addChild(beam);
  }
}

void BgForm::addBubbles() {
  auto* bubbles = reef::ParticleSystem::create(kBubbles);
  if (!bubbles) return;
  // In the panel's own units: the bottom centre of the window.
  bubbles->setPosition(m_pRoomPanel->convertToNodeSpace({m_winWidth * 0.5f, 0}));
  m_pRoomPanel->addChild(bubbles, kBubblesOrder);
}

reef::Node* BgForm::getPictureRender() { return renderLayerPicture(m_pBgRoot); }

// Both pictures change together, whichever panel is visible, so the hidden one already matches
// when ChangeCameraBg switches over.
void BgForm::RefreshBackground(const std::string& image, const std::string& backdrop) {
  if (m_pBgImage) m_pBgImage->loadTexture(image);
  if (m_pBackdropImage) m_pBackdropImage->loadTexture(backdrop);
}

// In a room without a backdrop, false hides the room panel and puts nothing in its place.
void BgForm::ChangeCameraBg(bool show) {
  if (m_pRoomPanel) m_pRoomPanel->setVisible(show);
  if (m_pBackdropPanel) m_pBackdropPanel->setVisible(!show);
}

// The scale is absolute and does not build up: passing 1.2 twice still leaves 1.2. The room
// panel's image is not affected.
void BgForm::ChangeBgScale(float scale) {
  if (m_pBackdropImage) m_pBackdropImage->setScale(scale);
}

Form* UIFactory::showBackgroundForm(EGameRoom room) { return show<BgForm>(WINDOW_BACKGROUND, room); }
