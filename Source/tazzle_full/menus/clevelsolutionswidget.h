// CLevelSolutionsWidget: the popup of one level and the solutions the player
// has recorded for it. Two pages share the popup's frame and swap in place,
// chosen by two tabs at the top:
//  - the play page: the level's picture, three display-only check boxes for
//    the ways the level was solved (elegant, old-school, awesome), each with
//    a button that explains the way, a button that plays the level and a
//    close button;
//  - the solutions page: the level's solutions in a table (time, objects,
//    pins, ropes, nudges), sorted ascending by the column whose header was
//    clicked (ties by time, then in the solution manager's order), at most
//    17 rows; a row can be selected and its solution marked or unmarked as
//    awesome, which changes the solution manager's record in memory.
// It is a popup box standing at (270, 60), at depth 15.
//
// What a caller must know:
//  - The level map builds it with its map widget as listener and hands it to
//    its own popup handler; popup number 11 ("popup_levelsolutions") builds
//    it with no listener. Either way it opens on the play page, built and
//    bound by the constructor.
//  - The listener is not owned: whoever owns it clears it (SetListener) or
//    deletes the popup before the listener goes.
//  - A tab click only asks for the page switch; the next Update makes it, so
//    the page whose tab was clicked lives until its click has finished.
//  - The row texts are screen-space sprites at the rows' places while the
//    popup stands on the screen; a close by the close button or by Esc takes
//    them away at once.
// Main thread only.
#pragma once

#include <string>
#include <vector>

#include "tazzle_full/menus/cpopupbox.h"
#include "tazzle_full/scripting/clevelstats.h"
#include "vemo/gfx/sprite.h"
#include "vemo/utils/smartptr/smartptr.h"

namespace vemo::ui {
class CButtonWidget;
class CCheckboxWidget;
class CModifiedButtonWidget;
}  // namespace vemo::ui

namespace tazzle {

class ILevelBoxInterface;

inline constexpr const char* kSolutionsBackground = "data/gfx/ui/solutions_background.xml";

// The picture the popup shows for a level: a level carried in a PNG picture
// shows itself, any other level its big thumbnail.
std::string GetLevelPictureFile(const std::string& levelFile);

class CLevelSolutionsWidget : public CPopUpBox {
 public:
  static constexpr int kLeft = 270;
  static constexpr int kTop = 60;
  static constexpr int kWidth = 467;
  static constexpr int kHeight = 609;
  static constexpr int kStartTop = -800;
  static constexpr int kPopUpDepth = 15;
  static constexpr int kMaxRows = 17;
  static constexpr int kColumns = 5;

  struct CPlayPage {
    ~CPlayPage();
    // [0] always null; [1] the level picture, [2] the sum art, [3] the
    // ways-solved art.
    std::vector<vemo::ui::CButtonWidget*> pictures;
    vemo::ui::CButtonWidget* playTab = nullptr;
    vemo::ui::CButtonWidget* solutionsTab = nullptr;
    // Elegant, old-school, awesome.
    std::vector<vemo::ui::CButtonWidget*> descriptions;
    std::vector<vemo::ui::CCheckboxWidget*> categories;
    vemo::ui::CButtonWidget* playLevel = nullptr;
    vemo::ui::CButtonWidget* close = nullptr;
    bool bound = false;
  };

  struct CSolutionsPage {
    ~CSolutionsPage();
    void ClearRows();

    vemo::ui::CButtonWidget* grid = nullptr;
    vemo::ui::CButtonWidget* playTab = nullptr;
    vemo::ui::CButtonWidget* solutionsTab = nullptr;
    // Time, objects, pins, ropes, nudges; each carries its column.
    std::vector<vemo::ui::CModifiedButtonWidget*> headers;
    // One per row, carrying its row index.
    std::vector<vemo::ui::CModifiedButtonWidget*> highlights;
    // Six per row: awesome mark, time, objects, pins, ropes, nudges.
    std::vector<vemo::CSmartPtr<vemo::CSprite>> rowSprites;
    vemo::ui::CModifiedButtonWidget* markAwesome = nullptr;
    vemo::ui::CButtonWidget* close = nullptr;
    int selectedRow = -1;
    int sortColumn = -1;
    std::vector<CLevelStats> rows;
    bool bound = false;
  };

  CLevelSolutionsWidget(vemo::ui::CWidget* parent, const std::string& levelFile,
                        ILevelBoxInterface* listener);
  // On the desktop, as the level map makes it.
  CLevelSolutionsWidget(ILevelBoxInterface* listener, const std::string& levelFile);
  ~CLevelSolutionsWidget() override;

  // Builds the play page anew (the solutions page goes).
  void CreateLayout(const std::string& levelFile);
  void CreateLayout() { CreateLayout(m_levelFile); }
  // Binds the play page's controls; a page is bound once.
  void ConnectEvents();
  void CreateSolutionsLayout();
  void ConnectSolutionsEvents();

  // The easing step, then a page switch asked for since the last update.
  void Update() override;
  // Only while the popup stands still; the rows go at once.
  void RequestClose() override;
  void OnEscPressed() override;

  void OnPlayLevel();
  void OnSolutionsTab();
  void OnPlayTab();
  void OnElegantDescription();
  void OnOldSchoolDescription();
  void OnAwesomeDescription();
  // A message box with the text, titled "LOL_DESCRIPTION".
  void ShowCategoryDescription(const std::string& text);
  void SortByColumn(int column);
  void AddSolutionRow(const CLevelStats& record, int row);
  void SelectSolution(int row);
  void ToggleAwesomeMark(int ignored);

  void SetListener(ILevelBoxInterface* listener) { m_listener = listener; }
  const std::string& GetLevelFile() const { return m_levelFile; }
  CPlayPage* GetPlayPage() const { return m_playPage; }
  CSolutionsPage* GetSolutionsPage() const { return m_solutionsPage; }
  bool IsSwitchRequested() const { return m_switchRequested; }

 private:
  // Releases the row sprites of the solutions page.
  void DropRowSprites();

  CPlayPage* m_playPage = nullptr;
  ILevelBoxInterface* m_listener = nullptr;
  std::string m_levelFile;
  CSolutionsPage* m_solutionsPage = nullptr;
  bool m_switchRequested = false;
};

}  // namespace tazzle
