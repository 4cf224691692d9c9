#include "vemo/input/keyboard.h"

#include <array>
#include <climits>
#include <deque>
#include <list>
#include <map>

#include "vemo/input/keynames.h"
#include "vemo/tasks/eventbridge.h"
#include "vemo/tasks/keyboardlistener.h"

namespace vemo {

// The bridge's keyboard listener and everything the keyboard knows.
class CKeyboard::CKeyboardImpl : public IKeyboardListener {
 public:
  struct STransition {
    int keyCode;
    bool down;
  };
  using BoundList = std::list<CSmartPtr<IKeyEvent>>;

  // Downs and ups share one queue, so a release and a new press within one
  // frame replay in that order and leave the key held.
  void OnKeyDown(int keyCode) override { Queue(keyCode, true); }
  void OnKeyUp(int keyCode) override { Queue(keyCode, false); }

  bool HasQueuedTransitions() const { return !m_transitions.empty(); }

  void Update() {
    while (!m_transitions.empty()) {
      // Taken off before it is dispatched: a bound line may itself run an
      // update, which must not replay this transition again.
      const STransition transition = m_transitions.front();
      m_transitions.pop_front();
      m_keyStates[transition.keyCode] = transition.down;
      auto entry = m_bound.find(transition.keyCode);
      if (entry == m_bound.end()) continue;
      ++m_dispatchDepth;
      Dispatch(entry->second, transition);
      if (--m_dispatchDepth == 0) m_globals.remove(nullptr);
    }
  }

  void Register(int keyCode, CSmartPtr<IKeyEvent>& event) {
    BoundList& events = m_bound[keyCode];
    const int priority = event->GetPriority();
    auto place = events.begin();
    for (auto it = events.begin(); it != events.end(); ++it) {
      if (!it->IsNull() && (*it)->GetPriority() < priority) place = std::next(it);
    }
    events.insert(place, event);
  }

  void AddGlobal(IKeyEvent* event) {
    m_globals.push_back(event);
    // Entries removed during a dispatch wait here as null until it ends;
    // where they sort to does not matter.
    m_globals.sort([](const IKeyEvent* a, const IKeyEvent* b) {
      return (a != nullptr ? a->GetPriority() : INT_MIN) <
             (b != nullptr ? b->GetPriority() : INT_MIN);
    });
  }

  void RemoveGlobal(IKeyEvent* event) {
    if (event == nullptr) return;
    for (auto it = m_globals.begin(); it != m_globals.end(); ++it) {
      if (*it != event) continue;
      // A walk may stand on this entry: it is unlinked once the walk is over.
      if (m_dispatchDepth > 0)
        *it = nullptr;
      else
        m_globals.erase(it);
      return;
    }
  }

  bool IsKeyDown(int keyCode) const {
    return keyCode >= 0 && keyCode < kKeyCodeCount && m_keyStates[keyCode];
  }

  const bool* KeyStates() const { return m_keyStates.data(); }

 private:
  void Queue(int keyCode, bool down) {
    // The table has no room for anything else, and no key sends it.
    if (keyCode < 0 || keyCode >= kKeyCodeCount) return;
    m_transitions.push_back({keyCode, down});
  }

  // Whether the event fires on the transition; when it does it handles it.
  static bool Handle(IKeyEvent* event, const STransition& transition) {
    if (transition.down) {
      if (!event->FiresOnKeyDown()) return false;
      event->OnKeyDown(transition.keyCode);
    } else {
      if (!event->FiresOnKeyUp()) return false;
      event->OnKeyUp(transition.keyCode);
    }
    return true;
  }

  // Handles the global event at `cursor` when it fires; true when it then
  // consumes the key. One that took itself out while handling is not asked.
  static bool HandleGlobal(std::list<IKeyEvent*>::iterator cursor, const STransition& transition) {
    IKeyEvent* event = *cursor;
    if (event == nullptr || !Handle(event, transition)) return false;
    return *cursor != nullptr && event->ConsumesKey();
  }

  void Dispatch(BoundList& events, const STransition& transition) {
    auto cursor = m_globals.begin();
    for (auto bound = events.begin(); bound != events.end(); ++bound) {
      IKeyEvent* event = bound->Get();
      if (event == nullptr) continue;
      while (cursor != m_globals.end() &&
             (*cursor == nullptr || (*cursor)->GetPriority() <= event->GetPriority())) {
        if (HandleGlobal(cursor, transition)) return;
        ++cursor;
      }
      if (Handle(event, transition) && event->ConsumesKey()) break;
    }
    for (; cursor != m_globals.end(); ++cursor) {
      if (HandleGlobal(cursor, transition)) return;
    }
  }

  std::deque<STransition> m_transitions;
  std::array<bool, kKeyCodeCount> m_keyStates{};
  // Lists are linked so that a binding made during a walk leaves it valid.
  std::map<int, BoundList> m_bound;
  std::list<IKeyEvent*> m_globals;
  int m_dispatchDepth = 0;
};

CKeyboard::CKeyboard() : m_impl(new CKeyboardImpl) {
  CEventBridge::GetSingletonPtr()->AddKeyboardListener(m_impl);
}

CKeyboard::~CKeyboard() {
  CEventBridge::GetSingletonPtr()->RemoveKeyboardListener(m_impl);
  delete m_impl;
}

void CKeyboard::Update() {
  if (m_impl != nullptr) m_impl->Update();
}

bool CKeyboard::HasQueuedTransitions() const {
  return m_impl != nullptr && m_impl->HasQueuedTransitions();
}

void CKeyboard::BindKey(int keyCode, CSmartPtr<IKeyEvent>& event, int priority) {
  if (m_impl == nullptr || event.IsNull()) return;
  event->SetPriority(priority);
  RegisterKeyEvent(keyCode, event);
}

void CKeyboard::BindKeys(const std::vector<int>& keyCodes, CSmartPtr<IKeyEvent>& event,
                         int priority) {
  if (m_impl == nullptr || event.IsNull()) return;
  event->SetPriority(priority);
  event->SetKeyState(m_impl->KeyStates());
  for (int keyCode : keyCodes) RegisterKeyEvent(keyCode, event);
}

void CKeyboard::RegisterKeyEvent(int keyCode, CSmartPtr<IKeyEvent>& event) {
  if (m_impl == nullptr || event.IsNull()) return;
  m_impl->Register(keyCode, event);
}

void CKeyboard::AddGlobalKeyEvent(IKeyEvent* event, int priority) {
  if (m_impl == nullptr || event == nullptr) return;
  event->SetPriority(priority);
  m_impl->AddGlobal(event);
}

void CKeyboard::RemoveGlobalKeyEvent(IKeyEvent* event) {
  if (m_impl != nullptr) m_impl->RemoveGlobal(event);
}

bool CKeyboard::IsKeyDown(int keyCode) const {
  return m_impl != nullptr && m_impl->IsKeyDown(keyCode);
}

}  // namespace vemo
