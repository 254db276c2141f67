// Builds the timeline of a layout document: its animations (named frame
// ranges) and its tracks, with each track's target turned into the path of
// node names from the layout root.
#pragma once

#include <optional>

#include "ui/LayoutDocument.h"
#include "ui/Timeline.h"

namespace reef::ui {

class TimelineReader {
 public:
  explicit TimelineReader(const LayoutDocument& document) : document_(document) {}

  // Autoreleased; without animations or tracks when the document has none.
  Timeline* read() const;

 private:
  void readAnimations(Timeline* timeline, const rapidjson::Value& animations) const;
  std::optional<TimelineTrack> readTrack(const rapidjson::Value& track, rapidjson::SizeType index) const;

  const LayoutDocument& document_;
};

}  // namespace reef::ui
