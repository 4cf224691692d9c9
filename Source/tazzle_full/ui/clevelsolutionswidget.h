// CLevelSolutionsWidget: the popup a click on a completed level box opens on
// the map: the level's name, a "play level" button and one button per
// solution the solution manager lists for the level, and a close button.
// It is a popup box: it slides down from above the screen into place.
// "Play level" asks the map to start the level, a solution button to play
// that solution; both and the close button then close the popup, and
// closing tells the map to refresh its star counters.
//
// What a caller must know:
//  - The popup handler owns it (CPopUpHandler::SetCurrentPopUp) and runs its
//    Update every step; clicks are noted while the widgets handle the press
//    and carried out in the next Update, never inside the toolkit's event
//    handling.
//  - The level box interface is not owned and must outlive the popup (the
//    map widget deletes the popup handler before it goes).
// Main thread only.
#pragma once

#include <string>
#include <vector>

#include "tazzle_full/ui/cpopupbox.h"

namespace tazzle {

class ILevelBoxInterface;

inline constexpr const char* kSolutionsBackground = "data/gfx/ui/solutions_background.xml";

class CLevelSolutionsWidget : public CPopUpBox {
 public:
  // The popup's place when shown and its size.
  static constexpr int kLeft = 270;
  static constexpr int kTop = 60;
  static constexpr int kWidth = 467;
  static constexpr int kHeight = 609;
  static constexpr int kStartTop = -800;

  CLevelSolutionsWidget(ILevelBoxInterface* levelBoxes, const std::string& levelFile);
  ~CLevelSolutionsWidget() override;

  // Makes the title and the buttons.
  void CreateLayout();
  void ConnectEvents();
  // One glide step, and the click noted since the last call.
  void Update() override;
  // Esc closes it as the close button does.
  void OnEscPressed() override;

  // What the buttons do (the clicks call them in Update).
  void PlayLevel();
  void PlaySolution(int index);
  void Close();

  const std::string& GetLevelFile() const { return m_levelFile; }
  const std::vector<std::string>& GetSolutionFiles() const { return m_solutionFiles; }
  bool IsClosed() const { return m_closed; }

 private:
  // A button that notes its clicks.
  class CNotingButton;

  ILevelBoxInterface* m_levelBoxes;
  std::string m_levelFile;
  std::vector<std::string> m_solutionFiles;
  CNotingButton* m_playButton = nullptr;
  CNotingButton* m_closeButton = nullptr;
  std::vector<CNotingButton*> m_solutionButtons;
  bool m_closed = false;
};

}  // namespace tazzle
