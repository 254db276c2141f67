/*
 * Logs why a layout lookup failed, telling a part of the wrong type from an absent one.
 */
#include "Support/SupWidget.h"

#include "base/Log.h"

namespace sup {

void SupWidget::reportMissing(const char* name, const char* layoutFile, bool ofAnotherKind) {
  if (ofAnotherKind)
    REEF_LOG_ERROR("%s: %s is not of the kind the game expects", layoutFile, name);
  else
    REEF_LOG_ERROR("%s has no %s", layoutFile, name);
}

}  // namespace sup
