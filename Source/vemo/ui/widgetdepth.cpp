/*
 * Keeps depth numbers packed without gaps as widgets are added, removed or reordered. Reassign
 * packs one widget's children and can hand over to PropagateUp, which repairs the siblings in
 * front and the ancestors' spans. Both move a subtree with Shift, which leaves spans alone.
 */
#include "vemo/ui/widgetdepth.h"

#include <algorithm>

#include "vemo/ui/widget.h"

namespace vemo::ui {

void CWidgetDepth::Reassign(bool recursive, bool propagateUp) {
  int next = depth - 1;
  const auto& children = owner->GetChildren();
  // Back to front: under depth 25, two leaf children get 24 and 23, next ends at 22 and the span
  // is 3.
  for (auto child = children.rbegin(); child != children.rend(); ++child) {
    CWidgetDepth* childDepth = (*child)->GetWidgetDepth();
    // The child's own span must be right before its front sibling is placed below it.
    if (recursive) childDepth->Reassign(true, false);
    if (childDepth->depth != next) childDepth->Shift(next - childDepth->depth);
    next = childDepth->depth - childDepth->span;
  }
  span = depth - next;
  if (propagateUp && owner->GetParent() != nullptr)
    PropagateUp(owner->GetParent()->GetWidgetDepth(), owner);
}

void CWidgetDepth::PropagateUp(CWidgetDepth* parentDepth, CWidget* child) {
  while (parentDepth != nullptr) {
    const CWidgetDepth* childDepth = child->GetWidgetDepth();
    int next = childDepth->depth - childDepth->span;
    const auto& siblings = parentDepth->owner->GetChildren();
    auto position = std::find(siblings.begin(), siblings.end(), child);
    // A child not in its parent's list ends the walk, leaving the ancestors' spans unchanged.
    if (position == siblings.end()) return;
    // The siblings in front of the child come before it in the list.
    while (position != siblings.begin()) {
      --position;
      CWidgetDepth* siblingDepth = (*position)->GetWidgetDepth();
      if (siblingDepth->depth != next) siblingDepth->Shift(next - siblingDepth->depth);
      next = siblingDepth->depth - siblingDepth->span;
    }
    parentDepth->span = parentDepth->depth - next;

    child = parentDepth->owner;
    CWidget* grandParent = child->GetParent();
    parentDepth = grandParent != nullptr ? grandParent->GetWidgetDepth() : nullptr;
  }
}

void CWidgetDepth::Shift(int offset) {
  if (offset == 0) return;
  depth += offset;
  owner->UpdateSpriteDepth();
  for (CWidget* child : owner->GetChildren()) child->GetWidgetDepth()->Shift(offset);
}

}  // namespace vemo::ui
