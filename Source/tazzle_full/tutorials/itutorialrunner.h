// ITutorialRunner: an in-level tutorial, a sequence of page pictures over the
// running level, each ended by what the player does on it (or by its time).
// The game task makes one through CreateNew, steps it once per frame with
// Update, tells it of level resets and menu access, and lets it go once
// IsDone; the level's scripted events hold the same handle and tell it what
// the player draws, erases and clicks. Every event operation ends in OnEvent
// unless a runner overrides it. Main thread only.
#pragma once

#include <string>

namespace vemo {
class CSprite;
}

namespace tazzle {

class ITutorialRunner {
 public:
  // The events that can end a page; their names are those of the
  // "event_trigger" attribute of a tutorial file (GetEventTriggerName).
  enum EventTrigger {
    event_draw_none = 0,
    event_draw_object = 1,
    event_erase_object = 2,
    event_reset_level = 3,
    event_access_menu = 4,
    event_draw_rope = 5,
    event_draw_pin = 6,
    event_ball_click_left = 7,
    event_ball_click_right = 8,
  };

  virtual ~ITutorialRunner() = default;

  virtual int GetType() = 0;
  virtual bool IsDone() = 0;
  virtual void LoadFromFile(const std::string& file) { (void)file; }
  virtual void Update() = 0;
  // Until Update has something to do, by the runner's own clocks.
  virtual unsigned int MillisecondsUntilWork() { return 1; }
  virtual void NextPage() = 0;
  // The picture shown at the moment, owned by the runner; null without one.
  virtual vemo::CSprite* GetPageSprite() const { return nullptr; }

  // The shape type of the drawn object is not used.
  virtual void OnDrawObject(int shapeType) {
    (void)shapeType;
    OnEvent(event_draw_object);
  }
  virtual void OnEraseObject() { OnEvent(event_erase_object); }
  virtual void OnResetLevel() { OnEvent(event_reset_level); }
  virtual void OnAccessMenu() { OnEvent(event_access_menu); }
  virtual void OnDrawRope() { OnEvent(event_draw_rope); }
  virtual void OnDrawPin() { OnEvent(event_draw_pin); }
  virtual void OnBallClickLeft() { OnEvent(event_ball_click_left); }
  virtual void OnBallClickRight() { OnEvent(event_ball_click_right); }
  virtual void OnEvent(int event) { (void)event; }

  // A new runner owned by the caller: 0 the draw-a-box tutorial, 1 a generic
  // one (to be filled by LoadFromFile), null for any other type.
  static ITutorialRunner* CreateNew(int type);

  // The "event_trigger" name of an event, empty outside 0 to 8; and the event
  // of a name by exact comparison, event_draw_none for any other text.
  static std::string GetEventTriggerName(int event);
  static int GetEventTriggerFromName(const std::string& name);
};

}  // namespace tazzle
