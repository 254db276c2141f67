// Pictures that show what a message box's buttons do, for children who do not
// read yet: beside Yes and No, a little postcard of where each leads. The text
// stays as it is.
//
//   addMessagePictures(box, "Item2");  // the room-leave question: home, or stay
#pragma once

#include <string>

namespace reef {
class Node;
}

struct MessagePictures {
  const char* messageId;
  const char* besideYes;  // "" for none
  const char* besideNo;
};

// The pictures of a message id of the message file, or none.
const MessagePictures* messagePicturesOf(const std::string& messageId);

// Puts the message's pictures beside the box's "Button_yes" and "Button_no"
// (as "Image_yes_picture" and "Image_no_picture"); nothing for a message
// without pictures or a box without those buttons.
void addMessagePictures(reef::Node* box, const std::string& messageId);
