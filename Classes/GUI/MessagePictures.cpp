/*
 * Looks up a message id in a small table and puts the pictures found there next to the box's
 * buttons, as siblings of the buttons. An id outside the table leaves the box as it was.
 */
#include "GUI/MessagePictures.h"

#include "ui/Helper.h"
#include "ui/ImageView.h"

namespace {

constexpr MessagePictures kPictures[] = {
    // "Do you want to leave this room and go back to the start?"
    {"Item2", "res/common/messagebox_go_home.png", "res/common/messagebox_stay_room.png"},
};

// How far beside its button a picture sits (box units), outwards.
constexpr float kBeside = 112;

void addBeside(reef::Node* button, const char* picture, float side, const char* name) {
  if (!button || !button->getParent() || !*picture) return;
  auto* image = reef::ui::ImageView::create(picture);
  if (!image) return;
  image->setName(name);
  // The distance follows the button's scale: at x = 300 with scale 0.5 and side -1 the picture
  // sits at 300 - 56 = 244.
  image->setPosition({button->getPositionX() + side * kBeside * button->getScaleX(), button->getPositionY()});
  image->setScale(button->getScaleX(), button->getScaleY());
  button->getParent()->addChild(image, button->getLocalZOrder());
}

}  // namespace

// The result points into the constant table, so the caller must not free it.
const MessagePictures* messagePicturesOf(const std::string& messageId) {
  for (const MessagePictures& pictures : kPictures)
    if (messageId == pictures.messageId) return &pictures;
  return nullptr;
}

void addMessagePictures(reef::Node* box, const std::string& messageId) {
  const MessagePictures* pictures = messagePicturesOf(messageId);
  if (!box || !pictures) return;
  addBeside(reef::ui::seekNodeByName(box, "Button_yes"), pictures->besideYes, -1, "Image_yes_picture");
  addBeside(reef::ui::seekNodeByName(box, "Button_no"), pictures->besideNo, 1, "Image_no_picture");
}
