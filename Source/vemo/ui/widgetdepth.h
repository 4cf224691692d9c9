// CWidgetDepth: a widget's place in the depth order of its tree. A widget's
// depth is larger than every descendant's; the back-most child of a widget
// at depth d sits at d - 1, each child further to the front just below the
// range of the sibling behind it, and a widget's span is 1 plus its
// children's spans. Sprites get z = base z + depth, and a smaller z is drawn
// in front, so front-most widgets are drawn on top of their siblings and
// every widget behind its children. Owned by its widget.
#pragma once

namespace vemo::ui {

class CWidget;

class CWidgetDepth {
 public:
  explicit CWidgetDepth(CWidget* owner) : owner(owner) {}

  // Packs the owner's children below the owner's depth, from the back-most
  // forward; recursive packs every subtree first; propagate continues with
  // the owner's younger siblings and ancestors.
  void Reassign(bool recursive, bool propagateUp);
  // Packs the parent's children in front of `child` behind `child`'s range,
  // then the same one level up, to the root.
  static void PropagateUp(CWidgetDepth* parentDepth, CWidget* child);
  // Adds the offset to the depth of the owner and every descendant and
  // applies each one's sprite z.
  void Shift(int offset);

  int depth = 25;
  int span = 1;
  CWidget* owner;
};

}  // namespace vemo::ui
