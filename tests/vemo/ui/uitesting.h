// Support for the widget tests: a stub sprite factory whose sprites write
// every z, position, size, camera and animation call into one journal, a
// widget that records the ui events it gets, and a fixture that installs the
// factory and leaves the global UI state and the desktop as a fresh program
// has them.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "vemo/gfx/sprite.h"
#include "vemo/ui/desktopwidget.h"
#include "vemo/ui/focusevent.h"
#include "vemo/ui/keyboardevent.h"
#include "vemo/ui/mouseevent.h"
#include "vemo/ui/uimouse.h"
#include "vemo/ui/uistate.h"
#include "vemo/ui/widget.h"
#include "vemo/ui/widgetspritesource.h"
#include "vemo/utils/timer/globaltimerimpl.h"

namespace vemo {
// Rectangles print as (x, y, w, h) in test failures.
template <class T>
void PrintTo(const CRect<T>& rect, std::ostream* out) {
  *out << '(' << rect.x << ", " << rect.y << ", " << rect.w << ", " << rect.h << ')';
}
}  // namespace vemo

namespace vemo_test {

// Journal entries, blank-separated; Take empties it.
class CJournal {
 public:
  void Add(const std::string& entry) {
    if (!m_text.empty()) m_text += ' ';
    m_text += entry;
  }
  std::string Take() {
    std::string text;
    text.swap(m_text);
    return text;
  }

 private:
  std::string m_text;
};

// A sprite that only records. It keeps its own rectangle and z instead of
// the base's, so no surface or layer is touched.
class CStubSprite : public vemo::CSprite {
 public:
  CStubSprite(std::string name, CJournal* journal, int type)
      : m_name(std::move(name)), m_journal(journal), m_type(type) {}
  ~CStubSprite() override { m_journal->Add("~" + m_name); }

  int GetSpriteType() const override { return m_type; }
  void SetZ(int z) override {
    m_z = z;
    m_journal->Add(m_name + ".z=" + std::to_string(z));
  }
  int GetZ() const override { return m_z; }
  void SetPosition(int x, int y) override {
    m_rect.x = x;
    m_rect.y = y;
    m_journal->Add(m_name + ".pos=" + std::to_string(x) + "," + std::to_string(y));
  }
  void Resize(int w, int h) override {
    m_rect.w = w;
    m_rect.h = h;
    m_journal->Add(m_name + ".size=" + std::to_string(w) + "x" + std::to_string(h));
  }
  vemo::CRect<int> GetRect() const override { return m_rect; }
  void PlayAnimation(const std::string& name) override { m_journal->Add(m_name + ".play=" + name); }
  void SetUseCamera(bool useCamera) override {
    m_journal->Add(m_name + ".camera=" + (useCamera ? "1" : "0"));
  }

 private:
  std::string m_name;
  CJournal* m_journal;
  int m_type;
  int m_z = 0;
  vemo::CRect<int> m_rect;
};

// Makes a stub sprite named after the file; a name starting with "anim"
// makes one of the animated kind. Remembers the last sprite of each name.
class CStubSpriteFactory : public vemo::ui::IWidgetSpriteSource {
 public:
  vemo::CSmartPtr<vemo::CSprite> LoadSprite(const std::string& fileName) override {
    const int type = fileName.rfind("anim", 0) == 0 ? vemo::CSprite::kSpriteAnimated
                                                    : vemo::CSprite::kSpriteBase;
    auto* sprite = new CStubSprite(fileName, &journal, type);
    made[fileName] = sprite;
    return vemo::CSmartPtr<vemo::CSprite>(sprite);
  }

  CJournal journal;
  std::map<std::string, CStubSprite*> made;
};

// A widget that writes the ui events it gets as "name:type@x,y/buttons",
// "name:type#key'c'" and "name:type@x,y" into a journal.
class CRecordingWidget : public vemo::ui::CWidget {
 public:
  CRecordingWidget(CJournal* journal, vemo::ui::CWidget* parent, const vemo::CRect<int>& rect,
                   const std::string& name, const std::string& sprite = "")
      : CWidget(parent, rect, false, name, sprite), m_journal(journal) {}

  void OnMouseEvent(vemo::ui::CMouseEvent& event) override {
    std::ostringstream entry;
    entry << GetName() << ':' << event.type << '@' << event.x << ',' << event.y << '/'
          << event.buttons;
    m_journal->Add(entry.str());
  }
  void OnKeyboardEvent(vemo::ui::CKeyboardEvent& event) override {
    std::ostringstream entry;
    entry << GetName() << ':' << event.type << '#' << event.key;
    if (event.character != 0) entry << '\'' << static_cast<char>(event.character) << '\'';
    m_journal->Add(entry.str());
  }
  void OnFocusEvent(vemo::ui::CFocusEvent& event) override {
    std::ostringstream entry;
    entry << GetName() << ':' << event.type << '@' << event.x << ',' << event.y;
    m_journal->Add(entry.str());
  }
  // Takes focus requests, as a text input does.
  void TakeFocusEvents() {
    SetEventIgnored(vemo::ui::IEvent::event_focus_gained, false);
    SetEventIgnored(vemo::ui::IEvent::event_focus_lost, false);
  }

 private:
  CJournal* m_journal;
};

// A mouse that stands still and writes the cursor types it is told to show.
class CCursorMouse : public vemo::ui::IMouse {
 public:
  vemo::CVector2<int> GetPosition() const override { return vemo::CVector2<int>(); }
  vemo::CVector2<int> GetMovement() const override { return vemo::CVector2<int>(); }
  unsigned int GetButtons() const override { return 0; }
  void HideCursor() override {}
  void ShowCursor() override {}
  void SetCursor(int cursorType) override {
    if (!cursors.empty()) cursors += ' ';
    cursors += std::to_string(cursorType);
  }
  std::string Take() {
    std::string taken;
    taken.swap(cursors);
    return taken;
  }

  std::string cursors;
};

// A time source the test moves by hand.
class CFakeClock : public vemo::IGlobalTimerImpl {
 public:
  unsigned int GetTicks() override { return now; }
  unsigned int now = 0;
};

// Resets the global UI state; the desktop is made fresh on first use.
inline void ResetUiState() {
  if (vemo::ui::CDesktopWidget::HasInstance()) delete vemo::ui::CDesktopWidget::GetSingletonPtr();
  vemo::ui::SetFocusedWidget(nullptr);
  vemo::ui::SetHoveredWidget(nullptr);
  vemo::ui::SetUseScreenCoordinates(true);
}

class UiFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetUiState();
    vemo::ui::SetWidgetSpriteSource(&sprites);
  }
  void TearDown() override {
    ResetUiState();
    vemo::ui::SetWidgetSpriteSource(nullptr);
    vemo::SetGlobalTimerImpl(nullptr);
  }

  // Installs a fake clock at 0; the engine owns it.
  CFakeClock* InstallClock() {
    auto* clock = new CFakeClock;
    vemo::SetGlobalTimerImpl(clock);
    return clock;
  }

  static vemo::ui::CMouseEvent Mouse(int type, int x, int y, int buttons = 0) {
    return vemo::ui::CMouseEvent(type, x, y, buttons, nullptr);
  }

  CStubSpriteFactory sprites;
  CJournal events;
};

}  // namespace vemo_test
