// The boy (WINDOW_PERSON_BOY) of the boy's dress room and the photo room: a
// still figure from "person_boy.csb" in his own clothes (top, trousers,
// shoes and a cape in front of and behind him), with the room's blemishes on
// "Panel_person". The clothing tools hide his own piece before a chosen one
// replaces it (PersonboyToolHooks).
#pragma once

#include "Entity/GameTypes.h"
#include "GUI/Form.h"
#include "GUI/Game/Item/PersonboyToolHooks.h"
#include "base/Math.h"

namespace reef::ui {
class ImageView;
}

class PersonboyLayer : public Form, public PersonboyToolHooks {
 public:
  static constexpr const char* kLayoutFile = "person_boy.csb";
  static constexpr float kMoveSeconds = 0.3f;

  explicit PersonboyLayer(EGameRole role);
  ~PersonboyLayer() override;

  bool init() override;
  reef::Node* getPictureRender() override;

  // Design positions (640 x 960) times the layout scales.
  void setPersonPosition(reef::Vec2 designPos, float scale);
  void MoveToPersonPosition(reef::Vec2 designPos, float scale);
  // The room's blemishes onto "Panel_person"; given to the tools only when
  // the room's play form is the boy's dress form.
  void addMonstersToPerson(EGameRoom room);

  void setBoyKuziVisble(bool visible) override;
  void setBoyXieVisble(bool visible) override;
  void setBoyShangyiVisble(bool visible) override;
  // Both cape pictures.
  void setBoypijianVisble(bool visible) override;

  reef::Node* getboynode() { return m_pRoot; }
  reef::Vec2 getHomePosition() const { return homePosition; }
  EGameRole getRole() const { return role; }
  const char* typeName() const override { return "PersonboyLayer"; }

 private:
  EGameRole role;
  reef::Node* personPanel = nullptr;
  reef::ui::ImageView* upperBody = nullptr;  // "Image_shang"
  reef::ui::ImageView* lowerBody = nullptr;  // "Image_xiabanshen"
  reef::ui::ImageView* capeFront = nullptr;  // "Image_pijian_qian"
  reef::ui::ImageView* capeBack = nullptr;   // "Image_pijian_hou"
  reef::ui::ImageView* top = nullptr;        // "Image_yifu_shang"
  reef::ui::ImageView* trousers = nullptr;   // "Image_kuzi"
  reef::ui::ImageView* shoes = nullptr;      // "Image_xie"
  reef::Vec2 homePosition;
};
