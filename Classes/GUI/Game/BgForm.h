// The room's background ("Background.csb", one panel per room): the spa and
// makeup rooms with a light beam and bubbles, the dress room with bubbles,
// the photo room with its backdrop panel ("Panel_Paizhao").
#pragma once

#include <string>
#include <vector>

#include "Entity/GameTypes.h"
#include "GUI/Form.h"

namespace reef::ui {
class ImageView;
class Layout;
}  // namespace reef::ui

class BgForm : public Form {
 public:
  static constexpr const char* kLayoutFile = "Background.csb";
  static constexpr const char* kBeamSkeleton = "res/home/fengmian_guang.json";
  static constexpr const char* kBeamAtlas = "res/home/fengmian_guang.atlas";
  static constexpr const char* kBubbles = "res/home/effect_fengmian_paopao.plist";
  static constexpr int kBubblesOrder = 1;

  explicit BgForm(EGameRoom room);
  ~BgForm() override;
  bool init() override;
  // The root drawn into a window-sized RGBA target (for photos).
  reef::Node* getPictureRender() override;

  void RefreshBackground(const std::string& image, const std::string& backdrop);
  // True shows the room panel, false the photo backdrop.
  void ChangeCameraBg(bool show);
  void ChangeBgScale(float scale);

  // The panel the room shows ("Panel_Spa", "Panel_Makeup", ...); none for an unknown room.
  static const char* panelName(EGameRoom room);
  // The pictures the room's background shows: its panel's (and the photo
  // backdrop's where it has one), not the other rooms' of the same layout.
  static std::vector<std::string> pictureFiles(EGameRoom room);
  EGameRoom getRoom() const { return m_eRoom; }
  reef::ui::Layout* getRoomPanel() const { return m_pRoomPanel; }
  reef::ui::ImageView* getBackgroundImage() const { return m_pBgImage; }
  reef::ui::Layout* getBackdropPanel() const { return m_pBackdropPanel; }
  reef::ui::ImageView* getBackdropImage() const { return m_pBackdropImage; }
  const char* typeName() const override { return "BgForm"; }

 private:
  // The other rooms' background pictures leave the preload's keeping.
  void releaseOtherBackgrounds() const;
  void addLightBeam();
  void addBubbles();

  reef::Node* m_pBgRoot = nullptr;
  reef::ui::ImageView* m_pBgImage = nullptr;
  reef::ui::Layout* m_pRoomPanel = nullptr;
  reef::ui::Layout* m_pBackdropPanel = nullptr;
  reef::ui::ImageView* m_pBackdropImage = nullptr;
  EGameRoom m_eRoom;
};
