/*
 * Builds the popup's buttons and carries out their clicks one step later. A click only sets a flag
 * on its button; Update takes the flags and calls PlayLevel, PlaySolution or Close. CreateLayout
 * has to run before ConnectEvents, which connects just the buttons that exist by then. Each way
 * out ends in Close, and m_closed makes that take effect once.
 */
#include "tazzle_full/ui/clevelsolutionswidget.h"

#include <filesystem>

#include "tazzle_full/options/localizedtexts.h"
#include "tazzle_full/ui/clevelmapwidget.h"
#include "tazzle_full/utils/csolutionmanager.h"
#include "tazzle_full/utils/ctazzlelevellist.h"
#include "vemo/ui/buttonwidget.h"
#include "vemo/ui/desktopwidget.h"

namespace tazzle {

namespace {

const char kTitleSprite[] = "data/gfx/ui/message_box_title.xml";
const char kButtonSprite[] = "data/gfx/ui/message_box_button.xml";
constexpr int kMargin = 30;
constexpr int kTitleTop = 30;
constexpr int kTitleHeight = 32;
constexpr int kButtonWidth = 260;
constexpr int kButtonHeight = 36;
constexpr int kButtonGap = 12;
constexpr int kFirstButtonTop = 90;
// Solutions beyond this many have no room on the sheet.
constexpr int kMaxSolutionButtons = 10;

}  // namespace

// Separates the toolkit's click signal from the action: OnClicked runs inside event handling and
// merely sets the flag, which TakeClick reads and clears from Update.
class CLevelSolutionsWidget::CNotingButton : public vemo::ui::CButtonWidget {
 public:
  // The button is centred on the sheet: (467 - 260) / 2 puts its left edge at 103, and only the
  // top differs between buttons.
  CNotingButton(vemo::ui::CWidget* parent, int top, const std::string& name,
                const std::string& text)
      : CButtonWidget(parent,
                      vemo::CRect<int>((kWidth - kButtonWidth) / 2, top, kButtonWidth,
                                       kButtonHeight),
                      true, name, kButtonSprite) {
    SetDraggable(false);
    SetDoubleClickEnabled(false);
    CPopUpBox::SetChildText(this, text);
  }
  void Connect() { onClick.Connect(this, &CNotingButton::OnClicked, mySlotHolder); }
  void OnClicked() { clicked = true; }
  // Clearing the flag makes a click count once; several clicks between two Updates become one.
  bool TakeClick() {
    const bool was = clicked;
    clicked = false;
    return was;
  }

  bool clicked = false;
};

// Start and end place share kLeft, so the slide is purely vertical, from -800 to 60.
CLevelSolutionsWidget::CLevelSolutionsWidget(ILevelBoxInterface* levelBoxes,
                                             const std::string& levelFile)
    : CPopUpBox(vemo::ui::CDesktopWidget::GetSingletonPtr(), Position(kLeft, kStartTop),
                Position(kLeft, kTop), kWidth, kHeight, "solutions", kSolutionsBackground),
      m_levelBoxes(levelBoxes),
      m_levelFile(levelFile) {}

CLevelSolutionsWidget::~CLevelSolutionsWidget() = default;

void CLevelSolutionsWidget::CreateLayout() {
  auto* title = new vemo::ui::CWidget(
      this, vemo::CRect<int>(kMargin, kTitleTop, kWidth - 2 * kMargin, kTitleHeight), true,
      "solutions: title", kTitleSprite);
  CPopUpBox::SetChildText(title, CTazzleLevelList::GetSingletonPtr()->GetLevelName(m_levelFile));
  int top = kFirstButtonTop;
  m_playButton =
      new CNotingButton(this, top, "solutions: play", GetLocalizedText("LOL_PLAY_LEVEL"));
  m_solutionFiles.clear();
  const std::string solution = GetLocalizedText("LOL_SOLUTION");
  for (const CLevelStats& stats : CSolutionManager::GetSingletonPtr()->GetSolutions(m_levelFile)) {
    if (static_cast<int>(m_solutionFiles.size()) >= kMaxSolutionButtons) break;
    // Each row lies 36 + 12 = 48 below the one before, so the first solution is at 138, under the
    // play button at 90.
    top += kButtonHeight + kButtonGap;
    // Files and buttons are added in the same order, since Update uses a button's index to pick
    // the file. Adding the file first also makes the size below the number shown, starting at 1.
    m_solutionFiles.push_back(stats.PlaybackFile);
    // A first file "a/b/run.xml" gives the localised word followed by " 1: run", without folder or
    // extension.
    const std::string text =
        solution + " " + std::to_string(m_solutionFiles.size()) + ": " +
        std::filesystem::path(stats.PlaybackFile).stem().string();
    m_solutionButtons.push_back(new CNotingButton(this, top, "solutions: solution", text));
  }
  m_closeButton = new CNotingButton(this, kHeight - kMargin - kButtonHeight, "solutions: close",
                                    GetLocalizedText("LOL_CLOSE"));
}

void CLevelSolutionsWidget::ConnectEvents() {
  if (m_playButton != nullptr) m_playButton->Connect();
  if (m_closeButton != nullptr) m_closeButton->Connect();
  for (CNotingButton* button : m_solutionButtons) button->Connect();
}

void CLevelSolutionsWidget::Update() {
  CPopUpBox::Update();
  // The base class still gets its step after closing, but clicks noted by then are no longer
  // carried out.
  if (m_closed) return;
  // At most one action runs per step, play before close before the solutions in order. Any of them
  // closes the popup, so another click noted in the same step is dropped.
  if (m_playButton != nullptr && m_playButton->TakeClick()) {
    PlayLevel();
  } else if (m_closeButton != nullptr && m_closeButton->TakeClick()) {
    Close();
  } else {
    for (size_t i = 0; i < m_solutionButtons.size(); ++i) {
      if (m_solutionButtons[i]->TakeClick()) {
        PlaySolution(static_cast<int>(i));
        break;
      }
    }
  }
}

void CLevelSolutionsWidget::OnEscPressed() { Close(); }

void CLevelSolutionsWidget::PlayLevel() {
  // The level is requested before Close, so the star refresh comes after the map has been told to
  // load.
  if (m_levelBoxes != nullptr) m_levelBoxes->LoadLevel(m_levelFile);
  Close();
}

void CLevelSolutionsWidget::PlaySolution(int index) {
  // The method is public and may be called with any index; one outside the list does nothing and
  // leaves the popup open.
  if (index < 0 || index >= static_cast<int>(m_solutionFiles.size())) return;
  if (m_levelBoxes != nullptr) m_levelBoxes->PlaySolution(m_levelFile, m_solutionFiles[index]);
  Close();
}

void CLevelSolutionsWidget::Close() {
  if (m_closed) return;
  // Set before the calls below, so that a Close reached again from within them returns at once and
  // the stars are refreshed a single time.
  m_closed = true;
  RequestClose();
  if (m_levelBoxes != nullptr) m_levelBoxes->RefreshStars();
}

}  // namespace tazzle
