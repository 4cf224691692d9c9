// CStopMenuButton: the on-screen button that ends a solution playback. This form shows
// nothing and is never clicked: WasClicked stays false. It keeps the
// operations the game task calls, so the game runs the same with or without
// the drawn button.
// Owned by the game task; main thread only.
#pragma once

#include "vemo/utils/math/vector2.h"

namespace tazzle {

class CStopMenuButton {
 public:
  CStopMenuButton() = default;
  virtual ~CStopMenuButton() = default;

  void Update() {}
  // Returns and clears the click.
  bool WasClicked() {
    const bool clicked = m_clicked;
    m_clicked = false;
    return clicked;
  }
  void Hide() { m_hidden = true; }
  void Show() { m_hidden = false; }
  bool IsHidden() const { return m_hidden; }
  void OnMouseMove(const vemo::CVector2<int>&) {}

 private:
  bool m_clicked = false;
  bool m_hidden = false;
};

}  // namespace tazzle
