// The heroine of the board demo: her role-0 pictures placed as
// "res/person/heroine.parts.json" says (each part centred at its offset from
// the waist-centred origin), and the sheet rectangles that map her face map
// onto each picture.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "base/Math.h"
#include "scene/Node.h"

class BoardDemoHeroine {
 public:
  struct Part {
    std::string image;
    reef::Vec2 offset;  // from the origin to the picture's centre, y up
    std::optional<reef::Vec2> mirrorOffset;
    reef::Rect sheetRect;  // the picture on the drawing sheet, y down
  };

  // False, after one error line, when the parts file is missing or broken.
  bool Load();
  // None for a part the file does not have.
  const Part* part(const std::string& name) const;
  // A sprite of the part at its offset (and one at its mirror offset) added
  // to parent at z; false when the part or its picture is missing.
  bool AddPart(reef::Node* parent, const std::string& name, int z) const;

 private:
  std::map<std::string, Part> parts_;
};
