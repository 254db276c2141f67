#include "GUI/FormTable.h"

#include <array>

namespace {

using namespace form_order;

// Listed by id; the room scene's own layers take their orders from it too.
constexpr std::array<FormEntry, WINDOW_COUNT> kForms = {{
    {WINDOW_LOGO, "LogoForm", kSceneLayer, true},
    {WINDOW_HOME, "HomeForm", kSceneLayer, true},
    {WINDOW_SELECT, "SelectForm", kSceneLayer + 1, true},  // off once a room starts
    {WINDOW_SPA, "SpaForm", kSceneLayer + 3, false},
    {WINDOW_MAKEUP, "MakeupForm", kSceneLayer + 3, false},
    {WINDOW_DRESS, "DressForm", kSceneLayer + 3, false},
    {WINDOW_DRESS_BOY, "DressBoyForm", kSceneLayer + 3, false},
    {WINDOW_CAMERA, "CameraForm", kSceneLayer + 3, false},
    {WINDOW_PERSON, "PersonLayer", kSceneLayer + 3, true},  // answers the key in a room; over the boy
    {WINDOW_PERSON_BOY, "PersonboyLayer", kSceneLayer + 2, false},
    {WINDOW_BACKGROUND, "BgForm", kSceneLayer + 1, false},
    {WINDOW_PHOTO, "PhotoForm", kRoomPopup, false},  // over the room's layers and the hub
    {WINDOW_MAGAZINE, "MagazineForm", kRoomPopup, false},
    {static_cast<WINDOW_ID>(13), nullptr, 0, false},
    {WINDOW_HOUSE, "HouseForm", kRoomPopup, false},
    {WINDOW_CONGRATULATION, "CongratulationForm", kPopup, true},
    {WINDOW_WELLDONE, "WellDoneForm", kRoomPopup, true},
    {WINDOW_LOADING, "LoadingForm", kRoomPopup, false},
    {WINDOW_VIDEO, "VideoForm", kPopup, true},
    {WINDOW_UNLOCK_TIP, "UnlockTipForm", kHighPopup, false},
    {WINDOW_BUY_TIP, "BuyTipForm", kPopup, true},
    {static_cast<WINDOW_ID>(21), nullptr, 0, false},
    {static_cast<WINDOW_ID>(22), nullptr, 0, false},
    {WINDOW_DIALOG, "DialogBase", kMessageBox, true},   // Dialog_OK switches it off itself
    {WINDOW_LIZI, "LiZiForm", kSceneLayer + 2, false},  // in the room scene itself, over its grid
    {WINDOW_LUCKY, "UILuckyForm", kHighPopup, false},
}};

constexpr bool idsInOrder() {
  for (int i = 0; i < WINDOW_COUNT; ++i)
    if (kForms[i].id != i) return false;
  return true;
}
static_assert(idsInOrder(), "one row per window id, in id order");

constexpr FormEntry kNoForm = {WINDOW_NONE, nullptr, 0, false};

}  // namespace

const FormEntry& formEntry(WINDOW_ID id) {
  if (id < 0 || id >= WINDOW_COUNT) return kNoForm;
  return kForms[id];
}
