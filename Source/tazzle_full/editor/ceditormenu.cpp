/*
 * Runs the editor's pause menu through flags that the button handlers set and a per-frame step
 * acts on later. The constructor loads the layers, builds the widget and connects its buttons; a
 * handler notes its choice in a flag and calls StartClosing, which stamps the start time and aims
 * the faders at zero. Update moves the alphas on a timed step and, once closing is set, runs the
 * noted action against the editor and measures the time for its answer. Loading and saving thus
 * happen outside the button's signal, with the file name kept in a member until then.
 */
#include "tazzle_full/editor/ceditormenu.h"

#include <ostream>

#include "tazzle_full/editor/cleveleditor.h"
#include "tazzle_full/editor/cleveleditortask.h"
#include "tazzle_full/editor/leveldialogs.h"
#include "tazzle_full/menus/cmainmenuwidget.h"
#include "tazzle_full/menus/errorbox.h"
#include "tazzle_full/presentation/blackfader.h"
#include "tazzle_full/utils/truncation.h"
#include "vemo/gfx/sprite.h"
#include "vemo/gfx/spritefactory.h"
#include "vemo/ui/buttonwidget.h"
#include "vemo/ui/desktopwidget.h"
#include "vemo/utils/log/log.h"
#include "vemo/utils/random/random.h"
#include "vemo/utils/string/stringutils.h"

namespace tazzle {

namespace {

const char* const kBackdropFile = "data/gfx/title_fader_00.png";
const char* const kFaderFiles[4] = {"data/gfx/title_fader_02.png", "data/gfx/title_fader_03.png",
                                    "data/gfx/title_fader_04.png", "data/gfx/title_fader_05.png"};
constexpr int kMaxFaderAlpha = 96;

// The handle stays empty when no sprite is loaded, so the users of a layer test it first. The
// layer starts at alpha 0 and shows only as Update raises it; the depth given here is provisional,
// as the constructor sets it again once the menu's own depth is known.
vemo::CSmartPtr<vemo::CSprite> FullScreenLayer(const char* fileName, int z) {
  vemo::CSmartPtr<vemo::CSprite> sprite(
      vemo::CSpriteFactory::GetSingletonPtr()->LoadSprite(fileName));
  if (sprite) {
    sprite->Resize(1024, 768);
    sprite->SetZ(z);
    sprite->SetAlpha(0);
  }
  return sprite;
}

}  // namespace

CEditorMenu::CEditorMenu(CLevelEditor* editor)
    : faders(4), faderTargets(4, 0), m_editor(editor) {
  backdrop = FullScreenLayer(kBackdropFile, 27);
  for (int i = 0; i < 4; ++i) {
    faders[i] = FullScreenLayer(kFaderFiles[i], 26);
    faderTargets[i] = kFaderSteps;
  }
  NewFaderTargets();

  menuWidget = new CMainMenuWidget(vemo::ui::CDesktopWidget::GetSingletonPtr(),
                                   vemo::CRect<int>(274, 119, 475, 529), "mainmenu Window", true);
  menuWidget->CreateEditorMenu();
  menuWidget->BringToFront();
  // The layers lie just behind the menu's rearmost sprite.
  const int topZ = menuWidget->GetTopZ();
  if (backdrop) {
    backdrop->SetZ(topZ);
    backdrop->SetUseCamera(false);
  }
  for (const vemo::CSmartPtr<vemo::CSprite>& fader : faders) {
    if (!fader) continue;
    fader->SetZ(topZ + 1);
    fader->SetUseCamera(false);
  }

  // The slot numbers index menuWidget->buttons and must match the layout CreateEditorMenu builds;
  // a slot without a button is skipped.
  const struct {
    int slot;
    void (CEditorMenu::*action)();
  } connections[] = {{0, &CEditorMenu::OnClose},       {5, &CEditorMenu::OnClearLevel},
                     {2, &CEditorMenu::OnLoadLevel},   {6, &CEditorMenu::OnSaveLevel},
                     {7, &CEditorMenu::OnUploadLevel}, {4, &CEditorMenu::OnQuitToMenu}};
  for (const auto& c : connections)
    if (vemo::ui::CButtonWidget* button = menuWidget->buttons[c.slot])
      button->onClick.Connect(this, c.action, slotHolder);
}

CEditorMenu::~CEditorMenu() {
  // The desktop deletes its whole tree when the ui ends first.
  if (vemo::ui::CDesktopWidget::HasInstance()) {
    // menuWidget may already be deleted, so it is only compared with the desktop's living children
    // and not followed until it is found there. The loop must stop after the delete, which can
    // change the list being walked.
    for (vemo::ui::CWidget* child : vemo::ui::CDesktopWidget::GetSingletonPtr()->GetChildren()) {
      if (child == menuWidget) {
        delete menuWidget;
        break;
      }
    }
  }
  menuWidget = nullptr;
  backdrop = vemo::CSmartPtr<vemo::CSprite>();
  faders.clear();
}

void CEditorMenu::NewFaderTargets() {
  for (int& target : faderTargets) target = vemo::RandomInt(0, kMaxFaderAlpha);
}

void CEditorMenu::StartClosing() {
  if (closing) return;
  closing = true;
  // The timer is not reset; Update subtracts this reading. The early return above keeps a second
  // call from moving the start and so delaying the end.
  closeStart = closeTimer.GetMilliseconds();
  for (int& target : faderTargets) target = 0;
  if (menuWidget != nullptr) menuWidget->SlideOut();
}

void CEditorMenu::OnClose() {
  StartClosing();
}

void CEditorMenu::OnClearLevel() {
  if (closing) return;
  clearLevel = true;
  StartClosing();
}

void CEditorMenu::OnLoadLevel() {
  if (closing) return;
  const std::string name = OpenFileDialog();
  if (name.empty() || !IsLoadableLevelFile(name)) return;
  openFileName = name;
  loadLevel = true;
  StartClosing();
}

void CEditorMenu::OnSaveLevel() {
  if (closing) return;
  const std::string name = SaveFileDialog();
  if (name.empty()) return;
  if (IsInstalledGameFile(name)) {
    vemo::CLog::GetSingletonPtr()->Warning()
        << "CEditorMenu - not saved into the installed game: "
        << vemo::EscapeControlCharacters(name) << std::endl;
    return;
  }
  saveFileName = name;
  saveLevel = true;
  StartClosing();
}

void CEditorMenu::OnUploadLevel() {
  if (closing) return;
  uploadLevel = true;
  StartClosing();
}

void CEditorMenu::OnQuitToMenu() {
  if (closing) return;
  quitToMenu = true;
  FadeToBlack(kQuitMs);
  StartClosing();
}

CEditorMenu::Result CEditorMenu::Update() {
  if (stepTimer.GetMilliseconds() > stepInterval) {
    if (menuWidget != nullptr) menuWidget->Update();
    stepTimer.Reset();
    // Counts down from 65 to 1 over a round. The last step divides by 1, so each fader lands
    // exactly on its target before the next round begins.
    const int stepsLeft = kFaderSteps + 1 - stepCounter;
    for (std::size_t i = 0; i < faders.size(); ++i) {
      if (!faders[i]) continue;
      const double alpha = faders[i]->GetAlpha();
      // Truncation makes rising and falling differ. From 0 towards 32 the alpha stays 0 until 32
      // steps are left, then gains 1 per step; from 10 towards 0 it loses 1 at once (10 - 10/65 =
      // 9.85, cut to 9).
      const double next = alpha + (faderTargets[i] - alpha) / stepsLeft;
      faders[i]->SetAlpha(static_cast<unsigned char>(TruncToInt(next)));
    }
    if (backdrop) {
      const int alpha = backdrop->GetAlpha();
      if (!closing && alpha < kBackdropAlpha) backdrop->SetAlpha(static_cast<unsigned char>(alpha + 1));
      if (closing) backdrop->SetAlpha(static_cast<unsigned char>(alpha > 2 ? alpha - 2 : 0));
    }
    if (++stepCounter > kFaderSteps) {
      stepCounter = 0;
      if (!closing) NewFaderTargets();
    }
  }
  if (!closing) return kOpen;
  // Each flag is cleared before its action runs, so the action happens once although Update is
  // called for the rest of the closing.
  if (clearLevel) {
    clearLevel = false;
    m_editor->LoadLevel(kEditorEmptyLevelFile);
  }
  if (loadLevel) {
    loadLevel = false;
    m_editor->LoadLevel(openFileName);
  }
  if (saveLevel) {
    saveLevel = false;
    if (!m_editor->SaveLevel(saveFileName)) TellLevelNotSaved(saveFileName);
  }
  if (uploadLevel) {
    uploadLevel = false;
    m_editor->UploadLevel();
  }
  // Read after the action, so the time a long load or save takes counts towards the closing.
  const unsigned elapsed = closeTimer.GetMilliseconds() - closeStart;
  // Tested before the general end, so a late frame past 1500 ms still answers kLeaveToMenu and not
  // kFinished.
  if (quitToMenu && elapsed > kQuitMs) {
    quitToMenu = false;
    return kLeaveToMenu;
  }
  return elapsed > kCloseMs ? kFinished : kOpen;
}

}  // namespace tazzle
