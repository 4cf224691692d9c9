/*
 * Creates tutorial runners by type number and translates between event numbers and the names used
 * in tutorial files. Both translations share one table, so a name read from a file and written
 * again stays the same.
 */
#include "tazzle_full/tutorials/itutorialrunner.h"

#include "tazzle_full/tutorials/ctutorialdrawabox.h"
#include "tazzle_full/tutorials/ctutorialgeneric.h"
#include "tazzle_full/tutorials/ctutorialpagetiming.h"

namespace tazzle {

namespace {

// Indexed by EventTrigger, so the order must follow the enum: entry 5 is event_draw_rope. A new
// event needs its name at the matching place.
const char* const kTriggerNames[] = {
    "event_draw_none",   "event_draw_object",     "event_erase_object",
    "event_reset_level", "event_access_menu",     "event_draw_rope",
    "event_draw_pin",    "event_ball_click_left", "event_ball_click_right"};

}  // namespace

ITutorialRunner* ITutorialRunner::CreateNew(int type) {
  switch (type) {
    case 0:
      return new CTutorialDrawABox;
    case 1:
      return new CTutorialGeneric;
    default:
      return nullptr;
  }
}

std::string ITutorialRunner::GetEventTriggerName(int event) {
  return GetTriggerName(kTriggerNames, event);
}

int ITutorialRunner::GetEventTriggerFromName(const std::string& name) {
  return GetTriggerFromName(kTriggerNames, name);
}

}  // namespace tazzle
