/*
 * Runs the level popup as two pages of widgets, of which one exists at a time: building a page
 * deletes the other, and a matching connect step then binds its clicks. Tab clicks only set a
 * flag, and Update does the swap. On the solutions page SortByColumn is the one place that fills
 * the table: it fetches the records anew, sorts them and rebuilds the rows, so selecting and
 * marking work on row indices that hold until the next sort. Marking writes to the solution
 * manager first and then forces such a rebuild. The listener, which may be null, is told about
 * level loads, changed marks and the popup's end.
 */
#include "tazzle_full/menus/clevelsolutionswidget.h"

#include <algorithm>

#include "tazzle_full/menus/ccheapwidget.h"
#include "tazzle_full/menus/ilevelboxinterface.h"
#include "tazzle_full/options/localizedtexts.h"
#include "tazzle_full/progress/csolutionmanager.h"
#include "tazzle_full/progress/levelthumbnails.h"
#include "tazzle_full/progress/solutionsummary.h"
#include "tazzle_full/utils/consoletext.h"
#include "tazzle_full/utils/scriptutils.h"
#include "vemo/io/casttostring.h"
#include "vemo/io/userfolders.h"
#include "vemo/ui/buttonwidget.h"
#include "vemo/ui/checkboxwidget.h"
#include "vemo/ui/desktopwidget.h"
#include "vemo/ui/modifiedbuttonwidget.h"
#include "vemo/utils/log/log.h"
#include "vemo/utils/string/stringutils.h"

namespace tazzle {

namespace {

using vemo::CRect;
using vemo::ui::CButtonWidget;
using vemo::ui::CCheckboxWidget;
using vemo::ui::CModifiedButtonWidget;

const char kDecoration[] = "login_decoration";
const char kButtonStyle[] = "budget_button";
const char kCheckboxStyle[] = "ccheckbox";
const char kUi[] = "data/gfx/ui/";

// The row sprites: art and x on the screen, in the order of a row.
struct RowColumn {
  // File name only; Art puts the interface folder in front.
  const char* art;
  int x;
};
// These x values are screen positions, while the headers below use popup positions. From the time
// column on, each x is its header's left edge plus kLeft: 55 + 270 = 325, 125 + 270 = 395. Move a
// column in both tables together.
const RowColumn kRowColumns[] = {
    {"solutions_item_awesome.xml", 305}, {"solutions_item_time.xml", 325},
    {"solutions_item_objects.xml", 395}, {"solutions_item_pins.xml", 485},
    {"solutions_item_ropes.xml", 549},   {"solutions_item_nudges.xml", 624},
};
// The table reaches over the awesome column (screen x 305, left of the
// time column) as well: its grid and the row highlights start there.
constexpr int kGridX = 33;
constexpr int kGridWidth = 405;
// Screen y of row 0; inside the popup that is 201 - 60 = 141, below the headers, which end at 80 +
// 49 = 129. The last of the 17 rows starts at 201 + 16 * 20 = 521, still above the grid's lower
// edge at 60 + 85 + 427 = 572.
constexpr int kFirstRowY = 201;
constexpr int kRowPitch = 20;

// The column headers: rectangle and art.
struct Header {
  CRect<int> rect;
  const char* art;
};
// The index here is the column number that SortKey and SortByColumn use, and kColumns must not
// exceed the number of entries. The rectangles join without gaps: 55 + 70 = 125, 125 + 90 = 215,
// and so on.
const Header kHeaders[] = {
    {CRect<int>(55, 80, 70, 49), "solutions_text_time.xml"},
    {CRect<int>(125, 80, 90, 49), "solutions_text_objects.xml"},
    {CRect<int>(215, 80, 64, 49), "solutions_text_pins.xml"},
    {CRect<int>(279, 80, 75, 49), "solutions_text_ropes.xml"},
    {CRect<int>(354, 80, 81, 49), "solutions_text_nudges.xml"},
};

std::string Art(const char* name) {
  return std::string(kUi) + name;
}

// Takes the pointer by reference so that the owner's own copy becomes null. A null pointer is
// fine, which the unused slot pictures[0] and a mark button that was not made yet rely on.
template <class W>
void DeleteWidget(W*& widget) {
  delete widget;
  widget = nullptr;
}

template <class W>
void DeleteWidgets(std::vector<W*>& widgets) {
  for (W*& widget : widgets) DeleteWidget(widget);
  widgets.clear();
}

// The sort key of a record in a column; a column outside 0 to 4 sorts by
// time alone.
long long SortKey(const CLevelStats& record, int column) {
  // Column 0, time, has no case of its own and falls to the default.
  switch (column) {
    case 1:
      return record.drawn_objects;
    case 2:
      return record.drawn_pins;
    case 3:
      return record.drawn_ropes;
    case 4:
      return record.clicked_ball;
    default:
      return record.time;
  }
}

}  // namespace

std::string GetLevelPictureFile(const std::string& levelFile) {
  // The extension is compared in lower case, so "a.PNG" counts as a picture as well and is
  // returned unchanged.
  if (vemo::StringToLower(vemo::GetFileExtension(levelFile)) == "png") return levelFile;
  return GetBigThumbnailName(levelFile);
}

// The page owns its widgets although they were built with the popup as parent, so deleting the
// page takes its controls off the popup.
CLevelSolutionsWidget::CPlayPage::~CPlayPage() {
  DeleteWidgets(pictures);
  DeleteWidget(playTab);
  DeleteWidget(solutionsTab);
  DeleteWidgets(descriptions);
  DeleteWidgets(categories);
  DeleteWidget(playLevel);
  DeleteWidget(close);
}

// Empties the three per-row lists together, since they are read by the same row index. The
// highlights are owned pointers and need deleting; the sprites are handles and are just let go.
// The selection and the mark button are left alone, so SortByColumn resets selectedRow itself.
void CLevelSolutionsWidget::CSolutionsPage::ClearRows() {
  DeleteWidgets(highlights);
  rowSprites.clear();
  rows.clear();
}

CLevelSolutionsWidget::CSolutionsPage::~CSolutionsPage() {
  DeleteWidget(grid);
  DeleteWidget(playTab);
  DeleteWidget(solutionsTab);
  DeleteWidgets(headers);
  ClearRows();
  DeleteWidget(markAwesome);
  DeleteWidget(close);
}

// The popup starts at y -800 and is 609 high, so its lower edge is at -191 and it begins wholly
// above the screen. The page pointers already hold their null defaults when the body runs, which
// CreateLayout needs because it deletes both.
CLevelSolutionsWidget::CLevelSolutionsWidget(vemo::ui::CWidget* parent,
                                             const std::string& levelFile,
                                             ILevelBoxInterface* listener)
    : CPopUpBox(parent, Position(kLeft, kStartTop), Position(kLeft, kTop), kWidth, kHeight,
                "solutions", kSolutionsBackground, kPopUpDepth),
      m_listener(listener),
      m_levelFile(levelFile) {
  CreateLayout(m_levelFile);
  ConnectEvents();
}

CLevelSolutionsWidget::CLevelSolutionsWidget(ILevelBoxInterface* listener,
                                             const std::string& levelFile)
    : CLevelSolutionsWidget(vemo::ui::CDesktopWidget::GetSingletonPtr(), levelFile, listener) {}

CLevelSolutionsWidget::~CLevelSolutionsWidget() {
  // Sent whenever a listener is set, whether or not a mark was changed. The listener therefore has
  // to be alive at this point or cleared beforehand.
  if (m_listener != nullptr) m_listener->RefreshLevelBox(m_levelFile);
  // The pages go here, before the base class destructor runs, so their widgets are deleted while
  // the parent popup's base part still exists.
  delete m_playPage;
  m_playPage = nullptr;
  delete m_solutionsPage;
  m_solutionsPage = nullptr;
}

// Also serves the way back from the solutions page. Both old pages are deleted first, and the new
// one starts with bound false, so ConnectEvents has to follow or its buttons do nothing.
void CLevelSolutionsWidget::CreateLayout(const std::string& levelFile) {
  const CSolutionWays ways = FindSolutionWays(levelFile);
  delete m_solutionsPage;
  m_solutionsPage = nullptr;
  delete m_playPage;
  m_playPage = new CPlayPage;
  CPlayPage& page = *m_playPage;
  // Slot 0 stays null so that the art keeps the indices 1 to 3 given in the header.
  page.pictures.assign(4, nullptr);
  page.pictures[1] =
      MakeButton(CRect<int>(100, 85, 266, 200), kDecoration, GetLevelPictureFile(levelFile), "");
  page.pictures[2] =
      MakeButton(CRect<int>(59, 485, 386, 85), kDecoration, Art("solutions_sum.xml"), "");
  page.pictures[3] =
      MakeButton(CRect<int>(55, 295, 372, 95), kDecoration, Art("solutions_ways_solved.xml"), "");
  const CRect<int> boxes[] = {CRect<int>(66, 333, 49, 56), CRect<int>(62, 385, 49, 56),
                              CRect<int>(62, 438, 49, 56)};
  for (const CRect<int>& rect : boxes)
    page.categories.push_back(new CCheckboxWidget(this, rect, true, kCheckboxStyle,
                                                  Art("solutions_checkbox.xml"), false));
  // Display only: no mouse button changes them.
  for (CCheckboxWidget* box : page.categories) box->SetButtonMask(0);
  // The order elegant, old-school, awesome is shared by the boxes, the descriptions and the click
  // handlers bound in ConnectEvents; change it in all of them.
  page.categories[0]->SetChecked(ways.elegant);
  page.categories[1]->SetChecked(ways.oldSchool);
  page.categories[2]->SetChecked(ways.awesome);
  // The same y values as the check boxes above, so each description stands beside its box.
  for (int y : {333, 385, 438})
    page.descriptions.push_back(
        MakeButton(CRect<int>(127, y, 294, 56), kDecoration, Art("solutions_desc.xml"), ""));
  SetChildText(page.descriptions[0], GetLocalizedText("LOL_ELEGANT_SOLUTION"));
  SetChildText(page.descriptions[1], GetLocalizedText("LOL_OLD_SCHOOL_SOLUTION"));
  SetChildText(page.descriptions[2], GetLocalizedText("LOL_AWESOME_SOLUTION"));
  page.playTab =
      MakeButton(CRect<int>(7, 0, 147, 71), kButtonStyle, Art("solutions_play_button.xml"), "");
  page.solutionsTab = MakeButton(CRect<int>(154, 0, 186, 71), kButtonStyle,
                                 Art("solutions_solutions_button.xml"), "");
  page.close = MakeButton(CRect<int>(190, 561, 123, 54), kButtonStyle,
                          Art("solutions_close_button.xml"), "");
  page.playLevel = MakeButton(CRect<int>(340, 561, 123, 54), kButtonStyle,
                              Art("solutions_play_level_button.xml"), "");
}

void CLevelSolutionsWidget::ConnectEvents() {
  // The bound flag belongs to the page, not the popup: a second call for the same page connects
  // nothing twice, while a rebuilt page gets its connections.
  if (m_playPage == nullptr || m_playPage->bound) return;
  CPlayPage& page = *m_playPage;
  page.bound = true;
  // Connected through the base class, but RequestClose is virtual, so the click reaches the
  // override here and the row sprites are dropped too.
  page.close->onClick.Connect(static_cast<IPopUpWindow*>(this), &IPopUpWindow::RequestClose,
                              mySlotHolder);
  page.playLevel->onClick.Connect(this, &CLevelSolutionsWidget::OnPlayLevel, mySlotHolder);
  page.solutionsTab->onClick.Connect(this, &CLevelSolutionsWidget::OnSolutionsTab, mySlotHolder);
  page.playTab->onClick.Connect(this, &CLevelSolutionsWidget::OnPlayTab, mySlotHolder);
  page.descriptions[0]->onClick.Connect(this, &CLevelSolutionsWidget::OnElegantDescription,
                                        mySlotHolder);
  page.descriptions[1]->onClick.Connect(this, &CLevelSolutionsWidget::OnOldSchoolDescription,
                                        mySlotHolder);
  page.descriptions[2]->onClick.Connect(this, &CLevelSolutionsWidget::OnAwesomeDescription,
                                        mySlotHolder);
}

// Must not run inside a click of the play page, because it deletes that page's buttons; Update
// calls it for this reason. ConnectSolutionsEvents has to follow for the tabs, headers and close
// button. The row highlights are connected as they are made.
void CLevelSolutionsWidget::CreateSolutionsLayout() {
  delete m_playPage;
  m_playPage = nullptr;
  delete m_solutionsPage;
  m_solutionsPage = new CSolutionsPage;
  CSolutionsPage& page = *m_solutionsPage;
  page.grid = MakeButton(CRect<int>(kGridX, 85, kGridWidth, 427), kDecoration,
                         Art("solutions_grid.png"), "");
  for (int column = 0; column < kColumns; ++column) {
    // The last argument is the number the header hands to its click handler, which is how
    // SortByColumn learns the column.
    auto* header = new CModifiedButtonWidget(this, kHeaders[column].rect, true, kDecoration,
                                             Art(kHeaders[column].art), column);
    header->SetDoubleClickEnabled(false);
    header->SetDraggable(false);
    page.headers.push_back(header);
  }
  page.playTab =
      MakeButton(CRect<int>(7, 0, 147, 71), kButtonStyle, Art("solutions_s_play_button.xml"), "");
  page.solutionsTab = MakeButton(CRect<int>(154, 0, 186, 71), kButtonStyle,
                                 Art("solutions_s_solutions_button.xml"), "");
  page.close = MakeButton(CRect<int>(190, 561, 123, 54), kButtonStyle,
                          Art("solutions_close_button.xml"), "");
  // Opens sorted by objects. The new page's sortColumn is -1, so the call is not taken for a
  // repeated click and fills the table.
  SortByColumn(1);
}

void CLevelSolutionsWidget::ConnectSolutionsEvents() {
  if (m_solutionsPage == nullptr || m_solutionsPage->bound) return;
  CSolutionsPage& page = *m_solutionsPage;
  page.bound = true;
  page.close->onClick.Connect(static_cast<IPopUpWindow*>(this), &IPopUpWindow::RequestClose,
                              mySlotHolder);
  page.solutionsTab->onClick.Connect(this, &CLevelSolutionsWidget::OnSolutionsTab, mySlotHolder);
  page.playTab->onClick.Connect(this, &CLevelSolutionsWidget::OnPlayTab, mySlotHolder);
  for (CModifiedButtonWidget* header : page.headers)
    header->onClick.Connect(this, &CLevelSolutionsWidget::SortByColumn, mySlotHolder);
}

void CLevelSolutionsWidget::Update() {
  IPopUpWindow::Update();
  if (!m_switchRequested) return;
  // The missing page tells the direction of the switch: with no solutions page the play page is
  // showing, and the other way round.
  if (m_solutionsPage == nullptr) {
    CreateSolutionsLayout();
    ConnectSolutionsEvents();
    vemo::CLog::GetSingletonPtr()->Debug() << "Solutions popup - the solutions page" << std::endl;
  } else if (m_playPage == nullptr) {
    CreateLayout(m_levelFile);
    ConnectEvents();
    vemo::CLog::GetSingletonPtr()->Debug() << "Solutions popup - the play page" << std::endl;
  }
  // Cleared after the switch, so several tab clicks between two updates make one switch.
  m_switchRequested = false;
}

// Only the sprites go; the highlights and records stay, so row indices remain valid while the
// popup leaves. The sprites are placed in screen coordinates and would not travel with the sliding
// frame.
void CLevelSolutionsWidget::DropRowSprites() {
  if (m_solutionsPage != nullptr) m_solutionsPage->rowSprites.clear();
}

void CLevelSolutionsWidget::RequestClose() {
  // A click during a slide is ignored altogether, so the texts do not vanish from a popup that
  // stays open.
  if (IsMoving()) return;
  myCloseRequested = true;
  DropRowSprites();
}

void CLevelSolutionsWidget::OnEscPressed() {
  // The handler slides a popup out only when it stands still.
  if (!IsMoving()) DropRowSprites();
}

// Needs no DropRowSprites: this button exists only on the play page, and building that page has
// deleted the rows. Without a listener the click just closes the popup.
void CLevelSolutionsWidget::OnPlayLevel() {
  if (m_listener != nullptr) m_listener->LoadLevel(m_levelFile);
  myCloseRequested = true;
}

// Both pages carry both tabs, bound to the same handlers. The check makes a click on the tab of
// the page already showing do nothing.
void CLevelSolutionsWidget::OnSolutionsTab() {
  if (m_playPage != nullptr) m_switchRequested = true;
}

void CLevelSolutionsWidget::OnPlayTab() {
  if (m_solutionsPage != nullptr) m_switchRequested = true;
}

void CLevelSolutionsWidget::OnElegantDescription() {
  ShowCategoryDescription(GetLocalizedText("LOL_YOU_CAN_ONLY"));
}

void CLevelSolutionsWidget::OnOldSchoolDescription() {
  ShowCategoryDescription(GetLocalizedText("LOL_CLICKING_THE_BALL"));
}

void CLevelSolutionsWidget::OnAwesomeDescription() {
  ShowCategoryDescription(GetLocalizedText("LOL_DONE_AN_OVERLY"));
}

void CLevelSolutionsWidget::ShowCategoryDescription(const std::string& text) {
  // The texts go through the quoting helper: a double quote in a
  // translation must not end the argument and run the rest as a line.
  RunConsoleCommand("Game::OpenPopUp(" + QuoteConsoleText("popup_messagebox") + ", " +
                    QuoteConsoleText(text) + ", " + QuoteConsoleText("") + ", " +
                    QuoteConsoleText(GetLocalizedText("LOL_DESCRIPTION")) + ")");
}

// Clicking the current header again returns early and keeps both order and selection; there is no
// descending order. To force a rebuild with the same column, set sortColumn to -1 first, as
// ToggleAwesomeMark does.
void CLevelSolutionsWidget::SortByColumn(int column) {
  if (m_solutionsPage == nullptr || column == m_solutionsPage->sortColumn) return;
  CSolutionsPage& page = *m_solutionsPage;
  page.sortColumn = column;
  // The old index would point at a different record once the rows are reordered.
  page.selectedRow = -1;
  for (CModifiedButtonWidget* header : page.headers) header->SetSelected(false);
  if (column >= 0 && column < static_cast<int>(page.headers.size()))
    page.headers[column]->SetSelected(true);
  page.ClearRows();
  // The level name is looked up in lower case. The result lands in a local vector, so sorting it
  // leaves the manager's own order alone.
  std::vector<CLevelStats> sorted =
      CSolutionManager::GetSingletonPtr()->GetSolutions(vemo::StringToLower(m_levelFile));
  const int key = column >= 0 && column < kColumns ? column : 0;
  // By objects, records with (objects, time) of (5, 90), (3, 120), (5, 60) come out as (3, 120),
  // (5, 60), (5, 90). Stability keeps full ties in the manager's order, so a rebuild after marking
  // gives the same rows.
  std::stable_sort(sorted.begin(), sorted.end(),
                   [key](const CLevelStats& a, const CLevelStats& b) {
                     const long long ka = SortKey(a, key);
                     const long long kb = SortKey(b, key);
                     if (ka != kb) return ka < kb;
                     return a.time < b.time;
                   });
  // The limit applies after the sort, so with 20 records the 17 with the lowest keys are shown.
  // Each record is pushed right after its row is made, which keeps rows and highlights on the same
  // index.
  for (size_t i = 0; i < sorted.size() && static_cast<int>(i) < kMaxRows; ++i) {
    AddSolutionRow(sorted[i], static_cast<int>(i));
    page.rows.push_back(sorted[i]);
  }
}

void CLevelSolutionsWidget::AddSolutionRow(const CLevelStats& record, int row) {
  if (m_solutionsPage == nullptr) return;
  CSolutionsPage& page = *m_solutionsPage;
  // Row 3, for example, is at 201 + 20 * 3 = 261 on the screen.
  const int y = kFirstRowY + kRowPitch * row;
  std::vector<vemo::CSmartPtr<vemo::CSprite>> sprites;
  for (const RowColumn& column : kRowColumns) {
    vemo::CSmartPtr<vemo::CSprite> sprite = LoadSpriteFile(Art(column.art));
    if (sprite) {
      sprite->SetUseCamera(false);
      sprite->SetPosition(column.x, y);
    }
    // An empty handle is pushed too, so each row keeps six entries and the index still names the
    // column.
    sprites.push_back(sprite);
  }
  const std::string texts[] = {
      record.has_awesome_solution ? std::string("A") : std::string(),
      FormatTime(record.time),
      vemo::CastToString<int>(record.drawn_objects),
      vemo::CastToString<int>(record.drawn_pins),
      vemo::CastToString<int>(record.drawn_ropes),
      vemo::CastToString<int>(record.clicked_ball),
  };
  for (size_t i = 0; i < sprites.size(); ++i) {
    // Without the mark the awesome column is left as its art has it.
    if (i == 0 && !record.has_awesome_solution) continue;
    if (sprites[i]) sprites[i]->SetText(texts[i]);
  }
  for (const auto& sprite : sprites) page.rowSprites.push_back(sprite);
  // Widgets are placed relative to the popup, so kTop is taken off the screen y: row 0 is at 141.
  // Its x of 35 plus kLeft gives 305, the awesome column. A height of 18 in a pitch of 20 leaves
  // two pixels between rows. The last argument is the row index passed to SelectSolution.
  auto* highlight = new CModifiedButtonWidget(
      this, CRect<int>(kGridX + 2, y - kTop, kGridWidth - 6, 18), true, kDecoration,
      Art("solutions_select_highlight.xml"), static_cast<int>(page.highlights.size()));
  highlight->SetDoubleClickEnabled(false);
  highlight->SetDraggable(false);
  page.highlights.push_back(highlight);
  highlight->onClick.Connect(this, &CLevelSolutionsWidget::SelectSolution, mySlotHolder);
}

void CLevelSolutionsWidget::SelectSolution(int row) {
  if (m_solutionsPage == nullptr) return;
  CSolutionsPage& page = *m_solutionsPage;
  // Also leaves early for the row already selected, so a second click does not deselect it.
  if (row == page.selectedRow || row < 0 || row >= static_cast<int>(page.highlights.size()))
    return;
  page.selectedRow = row;
  for (CModifiedButtonWidget* highlight : page.highlights) highlight->SetSelected(false);
  page.highlights[row]->SetSelected(true);
  // Made at the first selection and then kept until the page goes, even across sorts that clear
  // the selection; ToggleAwesomeMark therefore checks for a selected row itself.
  if (page.markAwesome == nullptr) {
    page.markAwesome = new CModifiedButtonWidget(this, CRect<int>(68, 511, 340, 30), true,
                                                 kButtonStyle,
                                                 Art("solutions_mark_awesome.xml"), 0);
    page.markAwesome->SetDoubleClickEnabled(false);
    page.markAwesome->SetDraggable(false);
    page.markAwesome->onClick.Connect(this, &CLevelSolutionsWidget::ToggleAwesomeMark,
                                      mySlotHolder);
  }
  // The caption offers the opposite of the record's present state, so it is set anew at each
  // change of selection.
  SetChildText(page.markAwesome, GetLocalizedText(page.rows[row].has_awesome_solution
                                                      ? "LOL_REMOVE_THE_MARK"
                                                      : "LOL_MARK_SOLUTION_AS"));
}

void CLevelSolutionsWidget::ToggleAwesomeMark(int) {
  if (m_solutionsPage == nullptr) return;
  CSolutionsPage& page = *m_solutionsPage;
  const int selected = page.selectedRow;
  if (selected < 0 || selected >= static_cast<int>(page.highlights.size()) ||
      selected >= static_cast<int>(page.rows.size()))
    return;
  // A reference into page.rows, which SortByColumn empties below; do not use it after that call.
  // The row index and column are held in locals for the same reason.
  CLevelStats& record = page.rows[selected];
  const bool mark = !record.has_awesome_solution;
  record.has_awesome_solution = mark;
  // Has to come before the sort, which reads the records back from the manager.
  CSolutionManager::GetSingletonPtr()->SetAwesome(record.LevelFilename, record.PlaybackFile, mark);
  const int column = page.sortColumn;
  page.sortColumn = -1;
  SortByColumn(column);
  // The mark is not a sort key, so the record is expected at its old index again. The sort has set
  // selectedRow to -1, so this call is not skipped as a repeat, and it renews the caption.
  SelectSolution(selected);
  if (m_listener != nullptr) m_listener->RefreshStars();
}

}  // namespace tazzle
