/*
 * Builds the editor's toolbars from sprite files and turns the signals of their buttons into calls
 * on the command set. Each constructor loads its sprites, adds its buttons to the group passed in
 * and connects them to its own handlers through slotHolder. The command set is still null at that
 * point, so the handlers that use it check it every time. The drawing toolbar also keeps the
 * current tool, which Refresh passes on and shows, and the advanced toolbar can be moved as a
 * whole while its hit area stays in place.
 */
#include "tazzle_full/editor/ceditortoolbar.h"

#include "tazzle_full/editor/ileveleditorcommandset.h"
#include "tazzle_full/menus/ccheapwidget.h"
#include "tazzle_full/menus/ccheapwidgetgroup.h"
#include "tazzle_full/options/localizedtexts.h"
#include "tazzle_full/utils/scriptutils.h"
#include "vemo/gfx/sprite.h"

namespace tazzle {

namespace {

const char* const kAltTextFile = "data/gfx/editor/editor_alt_text.xml";

// The three pin heads of the pins button, in scene pixels, by type.
constexpr int kPinHeads[3][2] = {{42, 821}, {77, 808}, {75, 839}};

vemo::CSmartPtr<vemo::CSprite> EditorSprite(const char* name) {
  return LoadSpriteFile(std::string(kEditorGfxFolder) + name);
}

// Returns null without a group, which is why the toolbars test each button pointer before using
// it. Buttons that bring a thing into the level pass draggable true; those that connect onClick
// pass false.
CCheapWidget* AddButton(CCheapWidgetGroup* group, const char* spriteName, bool draggable) {
  if (group == nullptr) return nullptr;
  CCheapWidget* button = group->AddWidget(EditorSprite(spriteName));
  button->draggable = draggable;
  return button;
}

// The button's help text: its own text sprite, hidden until the pointer is
// over the button.
void SetHelpText(CCheapWidget* button, const char* key) {
  if (button != nullptr) button->LoadHoverSprite(GetLocalizedText(key), kAltTextFile);
}

// Steps from where the sprite stands now, so sprites moved by the same dx and dy keep their
// distances to each other.
void MoveSpriteBy(const vemo::CSmartPtr<vemo::CSprite>& sprite, int dx, int dy) {
  if (!sprite) return;
  const vemo::CRect<int> rect = sprite->GetRect();
  sprite->SetPosition(rect.x + dx, rect.y + dy);
}

}  // namespace

// Only plays the look: selected and pointerOver must already hold their new values, as Refresh
// sees to for selected.
void UpdateButtonHighlight(CCheapWidget* button) {
  if (button == nullptr || !button->sprite) return;
  if (button->selected) {
    button->sprite->PlayAnimation(button->pointerOver ? "selected_mouse_over"
                                                      : "selected_mouse_out");
  } else {
    button->sprite->PlayAnimation(button->pointerOver ? "mouse_over" : "mouse_out");
  }
}

// Compares squared distances, which order the heads just as real distances would. For a press at
// (60, 810) they are 445, 293 and 1066, so the type is 2. The comparisons are strict, so on a tie
// the lower type wins.
int WallPinTypeAt(int x, int y) {
  long squared[3];
  for (int i = 0; i < 3; ++i) {
    const long dx = x - kPinHeads[i][0];
    const long dy = y - kPinHeads[i][1];
    squared[i] = dx * dx + dy * dy;
  }
  if (squared[2] < squared[0] && squared[2] < squared[1]) return 3;
  if (squared[1] < squared[0]) return 2;
  return 1;
}

// ---------------------------------------------------------------------------
// Basic

CEditorBasicToolbar::CEditorBasicToolbar(CCheapWidgetGroup* buttonGroup) : group(buttonGroup) {
  background = EditorSprite("editor_basic_background.xml");
  pinsButton = AddButton(group, "editor_pins_button.xml", true);
  ballButton = AddButton(group, "editor_ball_button.xml", true);
  starButton = AddButton(group, "editor_star_button.xml", true);
  SetHelpText(pinsButton, "LOL_PINS!_DRAG_THESE");
  SetHelpText(ballButton, "LOL_THE_BALL!_DRAG");
  SetHelpText(starButton, "LOL_STARS!_DRAG_STARS");
  ConnectButtons();
}

CEditorBasicToolbar::~CEditorBasicToolbar() {
  background = vemo::CSmartPtr<vemo::CSprite>();
}

void CEditorBasicToolbar::ConnectButtons() {
  // The pins button acts on the press, because the pressed point decides the pin type; the ball
  // and the star wait for the drag.
  if (pinsButton != nullptr)
    pinsButton->onPress.Connect(this, &CEditorBasicToolbar::OnPinsPressed, slotHolder);
  if (ballButton != nullptr)
    ballButton->onDrag.Connect(this, &CEditorBasicToolbar::OnBallDragged, slotHolder);
  if (starButton != nullptr)
    starButton->onDrag.Connect(this, &CEditorBasicToolbar::OnStarDragged, slotHolder);
}

void CEditorBasicToolbar::OnPinsPressed(int x, int y) {
  if (commandSet != nullptr) commandSet->AddWallPinOnDrag(x, y, WallPinTypeAt(x, y));
}

void CEditorBasicToolbar::OnBallDragged(int x, int y) {
  if (commandSet != nullptr) commandSet->AddBallOnDrag(x, y);
}

void CEditorBasicToolbar::OnStarDragged(int x, int y) {
  if (commandSet != nullptr) commandSet->AddCollectableOnDrag(x, y);
}

// ---------------------------------------------------------------------------
// Drawing

CEditorDrawingToolbar::CEditorDrawingToolbar(CCheapWidgetGroup* buttonGroup)
    : group(buttonGroup) {
  background = EditorSprite("editor_drawing_background.xml");
  drawButton = AddButton(group, "editor_draw_icon.xml", false);
  moveButton = AddButton(group, "editor_move_icon.xml", false);
  ropeButton = AddButton(group, "editor_rope_icon.xml", false);
  SetHelpText(drawButton, "LOL_DRAWING_TOOL._DRAW");
  SetHelpText(moveButton, "LOL_MOVE_TOOL._ALLOWS");
  SetHelpText(ropeButton, "LOL_ROPE_DRAWING_TOOL.");
  ConnectButtons();
  // With no command set yet, this only brings the button looks in line with the starting tool,
  // kDraw. The command set hears of the tool at the first Refresh after it has been set.
  Refresh();
}

CEditorDrawingToolbar::~CEditorDrawingToolbar() {
  background = vemo::CSmartPtr<vemo::CSprite>();
}

void CEditorDrawingToolbar::ConnectButtons() {
  if (drawButton != nullptr)
    drawButton->onClick.Connect(this, &CEditorDrawingToolbar::OnDrawClicked, slotHolder);
  if (moveButton != nullptr)
    moveButton->onClick.Connect(this, &CEditorDrawingToolbar::OnMoveClicked, slotHolder);
  if (ropeButton != nullptr)
    ropeButton->onClick.Connect(this, &CEditorDrawingToolbar::OnRopeClicked, slotHolder);
}

// The click's argument is not needed, as each button has its own handler. Clicking the current
// tool again sends it to the command set once more but leaves the buttons as they are.
void CEditorDrawingToolbar::OnDrawClicked(int) {
  currentTool = kDraw;
  Refresh();
}

void CEditorDrawingToolbar::OnMoveClicked(int) {
  currentTool = kMove;
  Refresh();
}

void CEditorDrawingToolbar::OnRopeClicked(int) {
  currentTool = kRope;
  Refresh();
}

void CEditorDrawingToolbar::Refresh() {
  if (commandSet != nullptr) {
    // All three tools are told each time, so the one left behind is switched off as well: with
    // kMove the calls get false, true, false.
    commandSet->SetDrawingTool(currentTool == kDraw);
    commandSet->SetMovingTool(currentTool == kMove);
    commandSet->SetRopeTool(currentTool == kRope);
  }
  // The order must match the values of Tool, since the index is compared with currentTool below.
  CCheapWidget* const buttons[3] = {drawButton, moveButton, ropeButton};
  for (int tool = 0; tool < 3; ++tool) {
    CCheapWidget* button = buttons[tool];
    const bool wanted = currentTool == tool;
    // A button whose flag is already right is skipped, so its running animation is not touched.
    if (button == nullptr || button->selected == wanted) continue;
    button->selected = wanted;
    UpdateButtonHighlight(button);
  }
}

// ---------------------------------------------------------------------------
// Advanced

CEditorAdvancedToolbar::CEditorAdvancedToolbar(CCheapWidgetGroup* buttonGroup)
    : group(buttonGroup) {
  background = EditorSprite("editor_advanced_background.xml");
  userPinsButton = AddButton(group, "editor_userpins_button.xml", true);
  rocketButton = AddButton(group, "editor_rocket_button.xml", true);
  forceButton = AddButton(group, "editor_force_button.xml", true);
  // Without a background the width and height stay 0 and Contains is false for every point.
  if (background) {
    const vemo::CRect<int> rect = background->GetRect();
    rectX = rect.x;
    rectW = rect.w;
    rectH = rect.h;
  }
  // The hit area is pinned to the shown height, whatever y the sprite has, and MoveTo leaves it
  // there. That lets the pointer call the toolbar back after it has slid away.
  rectY = kShownY;
  // MoveTo works by differences, so the place where the sprites were loaded counts as (rectX,
  // kShownY) from here on.
  appliedX = rectX;
  appliedY = kShownY;
  current = vemo::CVector2<float>(static_cast<float>(rectX), static_cast<float>(kShownY));
  // The toolbar starts at y 772 with its target at 872, so it is due to slide out of view once the
  // panel begins stepping it.
  target = vemo::CVector2<float>(static_cast<float>(rectX),
                                 static_cast<float>(kShownY + kHiddenDrop));
  SetHelpText(userPinsButton, "LOL_GAME_PINS!_PRE-SET");
  SetHelpText(rocketButton, "LOL_ROCKET!_ROCKETS_WHAT");
  SetHelpText(forceButton, "LOL_FORCE!_FORCE_ARROWS");
  ConnectButtons();
}

CEditorAdvancedToolbar::~CEditorAdvancedToolbar() {
  background = vemo::CSmartPtr<vemo::CSprite>();
}

void CEditorAdvancedToolbar::ConnectButtons() {
  if (userPinsButton != nullptr)
    userPinsButton->onPress.Connect(this, &CEditorAdvancedToolbar::OnUserPinsPressed, slotHolder);
  if (rocketButton != nullptr)
    rocketButton->onPress.Connect(this, &CEditorAdvancedToolbar::OnRocketPressed, slotHolder);
  if (forceButton != nullptr)
    forceButton->onPress.Connect(this, &CEditorAdvancedToolbar::OnForcePressed, slotHolder);
}

void CEditorAdvancedToolbar::OnUserPinsPressed(int x, int y) {
  if (commandSet != nullptr) commandSet->AddGamePinOnDrag(x, y, kGamePinNumber);
}

// The import takes only a file name, so the pressed point is dropped, unlike for the game pin
// above.
void CEditorAdvancedToolbar::OnRocketPressed(int, int) {
  if (commandSet != nullptr) commandSet->ImportObjectOnDrag(kRocketFile);
}

void CEditorAdvancedToolbar::OnForcePressed(int, int) {
  if (commandSet != nullptr) commandSet->ImportObjectOnDrag(kForceFile);
}

// Takes a position for the toolbar, not a step. Going from y 772 to 822 shifts the background and
// each button by 50, and a following call with 847 shifts them by 25 more. Repeating the last
// position does nothing.
void CEditorAdvancedToolbar::MoveTo(int x, int y) {
  if (x == appliedX && y == appliedY) return;
  const int dx = x - appliedX;
  const int dy = y - appliedY;
  MoveSpriteBy(background, dx, dy);
  for (CCheapWidget* button : {userPinsButton, rocketButton, forceButton})
    if (button != nullptr) MoveSpriteBy(button->sprite, dx, dy);
  appliedX = x;
  appliedY = y;
}

// Tests the fixed shown place, not where the sprites are at the moment. The left and top edges
// count as inside, the right and bottom ones do not.
bool CEditorAdvancedToolbar::Contains(int x, int y) const {
  return rectX <= x && x < rectX + rectW && rectY <= y && y < rectY + rectH;
}

// ---------------------------------------------------------------------------
// Play and menu

CEditorPlayToolbar::CEditorPlayToolbar(CCheapWidgetGroup* buttonGroup) : group(buttonGroup) {
  background = EditorSprite("editor_play_background.xml");
  playButton = AddButton(group, "editor_play_button.xml", false);
  if (playButton != nullptr)
    playButton->onClick.Connect(this, &CEditorPlayToolbar::OnPlayClicked, slotHolder);
}

CEditorPlayToolbar::~CEditorPlayToolbar() {
  background = vemo::CSmartPtr<vemo::CSprite>();
}

void CEditorPlayToolbar::OnPlayClicked(int) {
  if (commandSet != nullptr) commandSet->StartSimulation();
}

// This toolbar has no background sprite, so the panel uses the button's own sprite to tell whether
// the pointer is over it.
CEditorMenuToolbar::CEditorMenuToolbar(CCheapWidgetGroup* buttonGroup) : group(buttonGroup) {
  menuButton = AddButton(group, "editor_menu_button.xml", false);
  if (menuButton != nullptr)
    menuButton->onClick.Connect(this, &CEditorMenuToolbar::OnMenuClicked, slotHolder);
}

// Goes through the console and not the command set, so it works even while commandSet is null.
void CEditorMenuToolbar::OnMenuClicked(int) {
  RunConsoleCommand("Game::EscPressed()");
}

}  // namespace tazzle
