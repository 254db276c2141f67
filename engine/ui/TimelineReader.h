// Builds the timeline of a layout document: its animations (named frame
// ranges) and its tracks, with each track's target turned into the path of
// node names from the layout root.
#pragma once

#include <optional>

#include "ui/ActionTimeline.h"
#include "ui/LayoutDocument.h"

namespace reef::ui {

class TimelineReader {
 public:
  explicit TimelineReader(const LayoutDocument& document) : document_(document) {}

  // Autoreleased; without animations or tracks when the document has none.
  ActionTimeline* read() const;

 private:
  void readAnimations(ActionTimeline* timeline, const rapidjson::Value& animations) const;
  std::optional<TimelineTrack> readTrack(const rapidjson::Value& track, rapidjson::SizeType index) const;

  const LayoutDocument& document_;
};

}  // namespace reef::ui
