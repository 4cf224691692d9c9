#include "vemo/ui/uistate.h"

#include <algorithm>
#include <list>

#include "vemo/ui/desktopwidget.h"
#include "vemo/ui/eventbase.h"
#include "vemo/ui/keyboardevent.h"
#include "vemo/ui/mouseevent.h"

namespace vemo::ui {

namespace {

struct CUiState {
  CWidget* focused = nullptr;
  IEventBase* keyboardHolder = nullptr;
  CWidget* hovered = nullptr;
  // Removed entries stay as null while a broadcast walks the list, so the
  // walk's position survives receivers leaving during their call.
  std::list<IEventBase*> dragged;
  int broadcastDepth = 0;
  bool screenCoordinates = true;
  CUiSettings settings;
};

// Never destroyed: receivers that die during the program's exit still take
// themselves out of it.
CUiState& State() {
  static CUiState* state = new CUiState;
  return *state;
}

void DropRemovedDragged(CUiState& state) {
  if (state.broadcastDepth == 0) state.dragged.remove(nullptr);
}

}  // namespace

const CUiSettings& GetUiSettings() {
  return State().settings;
}

CWidget* GetFocusedWidget() {
  return State().focused;
}

void SetFocusedWidget(CWidget* widget) {
  SetKeyboardHolder(widget);
  State().focused = widget;
}

CWidget* GetHoveredWidget() {
  return State().hovered;
}
void SetHoveredWidget(CWidget* widget) {
  State().hovered = widget;
}

IEventBase* GetKeyboardHolder() {
  return State().keyboardHolder;
}
void SetKeyboardHolder(IEventBase* receiver) {
  State().keyboardHolder = receiver;
}

bool IsKeyboardHolder(const IEventBase* receiver) {
  return State().keyboardHolder == receiver;
}

void ReleaseKeyboardHolder(const IEventBase* receiver) {
  if (receiver != nullptr && State().keyboardHolder == receiver) State().keyboardHolder = nullptr;
}

void SendToKeyboardHolder(CKeyboardEvent& event) {
  if (IEventBase* holder = State().keyboardHolder) holder->OnKeyboardEvent(event);
}

void AddDraggedWidget(IEventBase* receiver) {
  if (receiver == nullptr || IsDraggedWidget(receiver)) return;
  State().dragged.push_back(receiver);
}

bool IsDraggedWidget(const IEventBase* receiver) {
  if (receiver == nullptr) return false;
  const auto& dragged = State().dragged;
  return std::find(dragged.begin(), dragged.end(), receiver) != dragged.end();
}

void RemoveDraggedWidget(const IEventBase* receiver) {
  if (receiver == nullptr) return;
  CUiState& state = State();
  auto found = std::find(state.dragged.begin(), state.dragged.end(), receiver);
  if (found == state.dragged.end()) return;
  *found = nullptr;
  DropRemovedDragged(state);
}

void SendToDraggedWidgets(CMouseEvent& event) {
  CUiState& state = State();
  ++state.broadcastDepth;
  // Receivers added during the walk are reached too, as they join at the end.
  for (auto entry = state.dragged.begin(); entry != state.dragged.end(); ++entry) {
    if (*entry != nullptr) (*entry)->OnMouseEvent(event);
  }
  --state.broadcastDepth;
  DropRemovedDragged(state);
}

bool UsesScreenCoordinates() {
  return State().screenCoordinates;
}

void SetUseScreenCoordinates(bool use) {
  CUiState& state = State();
  if (use != state.screenCoordinates && !use) {
    // The flag still holds its old value here, so the desktop's resize
    // override lets the resize through.
    CDesktopWidget::GetSingletonPtr()->ResizeXY(CDesktopWidget::kWorldWidth,
                                                CDesktopWidget::kWorldHeight);
    CDesktopWidget::GetSingletonPtr()->MoveToXY(CDesktopWidget::kWorldX, CDesktopWidget::kWorldY);
  }
  state.screenCoordinates = use;
}

}  // namespace vemo::ui
