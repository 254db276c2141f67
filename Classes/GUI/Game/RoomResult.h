// The room's result: the gold a visit has earned and the result panel
// ("jiesuan.csb") that shows it. The play form keeps the panel's widgets and
// runs the count-up (GameFormResult.cpp); this part knows the rule and the
// layout's contract.
//
//   const int gold = RoomResult::goldFor(*player);  // use states are cleared
//   RoomResult::Panel panel = RoomResult::load(form, handlers, showsToCamera);
#pragma once

#include <functional>

#include "base/Math.h"
#include "ui/Widget.h"

namespace reef::ui {
class Button;
class ImageView;
class Layout;
class TextAtlas;
}  // namespace reef::ui

class Player;

class RoomResult {
 public:
  static constexpr const char* kLayoutFile = "jiesuan.csb";
  static constexpr int kLightCount = 4;

  using Handler = std::function<void(reef::Ref*, reef::ui::Widget::TouchEventType)>;
  struct Buttons {
    Handler camera, house, changeBackground, toCamera;
  };
  // The panel's widgets; any of them none when the layout lacks it (logged).
  struct Panel {
    reef::Node* root = nullptr;
    reef::ui::Layout* countPanel = nullptr;
    reef::ui::TextAtlas* countLabel = nullptr;
    reef::ui::ImageView* reporter = nullptr;
    reef::Vec2 reporterHome;
    reef::ui::Button* cameraButton = nullptr;
  };

  // `Coin_C` for every completed tool and `Coin_DNC` for every used one,
  // doubled when the customer's wish was applied. Every use state goes back
  // to unused, so a visit is counted once.
  static int goldFor(Player& profile);
  // The panel added to `parent` at `order` with `tag`, laid out for the
  // screen, its buttons handed `buttons`, the "+N" panel hidden and the
  // reporter waiting below the screen; none when the layout cannot load.
  static Panel load(reef::Node* parent, int order, int tag, const Buttons& buttons, bool showsToCamera);
};
