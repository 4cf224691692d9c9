/*
 * Runs the main menu as a task whose working state sits in one private object, built by
 * InitWithParameters and dropped on Exit or when a choice is carried out. An optional logo screen
 * leads into a camera flight behind the menu, both stepped from timers polled in Update. Menu
 * buttons do not act at once: they store a console line, and Choose starts a fade and notes the
 * time. The task's Update waits out the fade, destroys the private object and then runs the line.
 * A new game passes through a message stage before Choose.
 */
#include "tazzle_full/menus/ctazzlemainmenutask.h"

#include <ctime>

#include "tazzle_full/menus/ccheapmousecontroller.h"
#include "tazzle_full/menus/ccheapwidget.h"
#include "tazzle_full/menus/cmainmenuanimation.h"
#include "tazzle_full/menus/cmainmenuwidget.h"
#include "tazzle_full/options/cglobaloptions.h"
#include "tazzle_full/options/coptionsgame.h"
#include "tazzle_full/options/coptionsgameplay.h"
#include "tazzle_full/options/localizedtexts.h"
#include "tazzle_full/presentation/blackfader.h"
#include "tazzle_full/progress/ctazzlelevellist.h"
#include "tazzle_full/scripting/clevelstats.h"
#include "tazzle_full/utils/ccamera.h"
#include "tazzle_full/utils/consoletext.h"
#include "tazzle_full/utils/scriptutils.h"
#include "tazzle_full/web/cwebinterface.h"
#include "tazzle_full/web/web_api.h"
#include "vemo/designpatterns/singleton/singleton.h"
#include "vemo/gfx/deathtoasprite.h"
#include "vemo/gfx/externalanimator.h"
#include "vemo/gfx/sprite.h"
#include "vemo/gfx/spritefactory.h"
#include "vemo/gfx/spritemaskers.h"
#include "vemo/input/mouse.h"
#include "vemo/io/userfolders.h"
#include "vemo/tasks/applicationfactory.h"
#include "vemo/tasks/console.h"
#include "vemo/tasks/parameterlist.h"
#include "vemo/tasks/taskfactory.h"
#include "vemo/ui/buttonwidget.h"
#include "vemo/ui/desktopwidget.h"
#include "vemo/utils/log/log.h"
#include "vemo/utils/random/random.h"
#include "vemo/utils/string/stringutils.h"
#include "vemo/xml/xmlfile.h"

namespace tazzle {

namespace {

vemo::CTaskPlugFactory::RegisterMaker<CTazzleMainMenuTask> s_mainMenuTaskMaker("menu");

const char kMusicFlight[] = "Audio::PlayMusicFadeIn( \"data/sfx/tazzle_dreams.ogg\", 3000 );";
const char kMusicGame[] = "Audio::PlayMusicFadeIn( \"data/sfx/tazzle07.ogg\", 3000 );";
const char kLoginPopUp[] = "Game::OpenPopUp(popup_login)";
const char kNewGameConfirmed[] = "Game::NewGameConfirmed()";

// Milliseconds of the menu's timelines.
constexpr unsigned int kChoiceDelay = 1100;
constexpr unsigned int kLogoTextIn = 500;
constexpr unsigned int kLogoTextOut = 4000;
constexpr unsigned int kLogoEnd = 4500;
// Counted from StartNewGameSequence, whose fade to black is given 1000, so the message is due just
// before that span is over.
constexpr unsigned int kMessageIn = 950;
constexpr unsigned int kMessageShown = 3000;
constexpr unsigned int kFlightLength = 30000;

// The full-screen widget in front of the logo that swallows the mouse.
class CGuiStopEvents : public vemo::ui::CWidget {
 public:
  explicit CGuiStopEvents(vemo::ui::CWidget* parent)
      : CWidget(parent, vemo::CRect<int>(0, 0, 1024, 768), false, "stop_events", "") {}
};

std::string MusicFadeOut() {
  return "Audio::StopMusicFadeOut( " + std::to_string(1000) + " );";
}

vemo::CSmartPtr<vemo::CSprite> LoadSprite(const std::string& fileName) {
  return vemo::CSmartPtr<vemo::CSprite>(
      vemo::CSpriteFactory::GetSingletonPtr()->LoadSprite(fileName));
}

// A sprite that is missing has nothing to fade, so callers need not test for it.
void FadeAlpha(const vemo::CSmartPtr<vemo::CSprite>& sprite, unsigned char target, int every) {
  if (!sprite) return;
  new vemo::CExternalAnimator(new vemo::CSpriteSetAlphaUpdator(sprite.Get(), target, every), 500,
                              "t", true);
}

CCameraTarget ReadCameraTarget(const std::string& fileName) {
  CCameraTarget target;
  vemo::XmlLoadFromFile(&target, vemo::GetReadPath(fileName));
  return target;
}

// The automatic login is tried once in a run, when the menu is first shown.
bool g_autoLoginTried = false;

// Once the logo has gone, so that a login box it opens stands in front of
// the menu and takes the keys.
void AutoLoginOnce() {
  if (g_autoLoginTried) return;
  // Set before the offline test, so a run that begins offline has used up its one try: lifting the
  // offline choice later does not log in by itself.
  g_autoLoginTried = true;
  if (!CGlobalOptions::GetSingletonPtr()->gameOptions->playOffline) CWebInterface::GetSingletonPtr()->AutoLogin();
}

// Whether a file name may stand between the double quotes of a console line.
bool IsQuotable(const std::string& name) {
  for (char c : name) {
    // Plain char may be signed, and then a UTF-8 byte such as 0xC3 would compare as -61, below
    // 0x20, and every accented name would be refused. An empty name passes.
    const unsigned char u = static_cast<unsigned char>(c);
    if (c == '"' || u < 0x20 || u == 0x7f) return false;
  }
  return true;
}

}  // namespace

const char CTazzleMainMenuTask::kContinueCommand[] = "Game::StartSubTask( Game, \"?open_map?\");";
const char CTazzleMainMenuTask::kEditorCommand[] =
    "Game::StartSubTask( Editor, \"data/editor/empty_level.xml\" );";
// This text is also the mark by which the private part's destructor knows that the program is
// ending, so both uses must share the constant.
const char CTazzleMainMenuTask::kQuitCommand[] = "Quit()";
const char CTazzleMainMenuTask::kPlaygroundAddress[] = "https://playground.tazzle.org/";

// ---------------------------------------------------------------------------
// The task.

CTazzleMainMenuTask::CTazzleMainMenuTask() {
  SetPriority(10);
}

CTazzleMainMenuTask::~CTazzleMainMenuTask() = default;

void CTazzleMainMenuTask::ResetFirstStartForTesting() {
  g_autoLoginTried = false;
}

bool CTazzleMainMenuTask::Init() {
  return InitWithParameters(nullptr);
}

// The logo is shown only if the first parameter is a number that is not zero after truncation: 1
// shows it, 0.5 does not. With no list, an empty one or another type, the camera flight starts at
// once.
bool CTazzleMainMenuTask::InitWithParameters(vemo::CParameterList* parameters) {
  bool logo = false;
  if (parameters != nullptr && parameters->GetCount() >= 1 &&
      parameters->IsType(0, vemo::CVariable::kNumber))
    logo = static_cast<long long>(parameters->GetNumber(0)) != 0;

  // Kept in a local until it is complete: starting the flight runs console lines and may log in,
  // and a line that came back to ExecuteCommand meanwhile must not act on a half-built menu.
  std::unique_ptr<CTazzleMainMenuTaskImpl> impl(new CTazzleMainMenuTaskImpl);
  vemo::SetRandomSeed(static_cast<double>(std::time(nullptr)));
  impl->CreateMainMenuWindow();
  if (logo)
    impl->CreateLogoScreen();
  else
    impl->StartCameraFlight();
  m_impl = std::move(impl);
  return true;
}

void CTazzleMainMenuTask::Update() {
  if (!m_impl) return;
  m_impl->Update();
  // The delay outlasts the 1000 given to the fade in Choose. With choiceTime 5000, the line runs
  // at the first update after 6100.
  if (!m_impl->chosen || m_impl->timer.GetMilliseconds() - m_impl->choiceTime <= kChoiceDelay)
    return;
  // Copied because the private object holding it is destroyed before the line is run.
  const std::string command = m_impl->chosenCommand;
  // The progress is reset before the line runs, so the level it starts begins from the cleared
  // state.
  if (m_impl->newGame) StartNewGame();
  m_impl.reset();
  if (!command.empty())
    vemo::CApplicationFactory::GetSingletonPtr()->GetConsole()->Execute(command, false);
  // A sub-task switch is carried out by the manager's next Update; Quit ends
  // the kernel's loop: either way this task is still here.
  FadeFromBlack(3000);
  RunConsoleCommand(kMusicGame);
}

unsigned int CTazzleMainMenuTask::MillisecondsUntilWork() const {
  return m_impl ? m_impl->MillisecondsUntilWork() : kEveryMillisecond;
}

void CTazzleMainMenuTask::Exit() {
  m_impl.reset();
}

// Lines are compared whole and without the "Game::" that kNewGameConfirmed carries, so even an
// extra space makes no match. The result is true in every case, also for an unknown line or
// without a menu.
bool CTazzleMainMenuTask::ExecuteCommand(const std::string& line) {
  if (!m_impl) return true;
  if (line == "EscPressed()" || line == "SkipRegisteration()") {
    // Only marks the logo as over; the next Update removes it and starts the flight. Once the logo
    // has gone, the line does nothing.
    if (m_impl->logoScreen) m_impl->logoScreen->done = true;
  } else if (line == "RefreshLogin()") {
    m_impl->CreateWelcomePanel();
  } else if (line == "NewGameConfirmed()") {
    m_impl->StartNewGameSequence();
  }
  return true;
}

// Removes the logo and its mouse blocker at once, but leaves the flight, with its fade, music and
// automatic login, to the next Update through flightPending. The camera is placed now so that the
// menu is not seen from elsewhere until then.
void CTazzleMainMenuTask::ShowMenuUnderAPopUp() {
  if (!m_impl || !m_impl->logoScreen) return;
  m_impl->logoScreen.reset();
  m_impl->PlaceCameraAtFlightStart();
  m_impl->flightPending = true;
}

void CTazzleMainMenuTask::StartNewGame() {
  CTazzleLevelList* list = CTazzleLevelList::GetSingletonPtr();
  list->ResetProgress();
  CLevelStats* stats = vemo::CSingleton<CLevelStats>::GetSingletonPtr();
  // The assignment of a fresh CLevelStats replaces every field, so the level file name is carried
  // across by hand.
  const std::string levelFile = stats->LevelFilename;
  *stats = CLevelStats();
  stats->LevelFilename = levelFile;
  CGlobalOptions::GetSingletonPtr()->gameplayOptions->showMapAfterLevelFinish = list->showMap;
}

std::string CTazzleMainMenuTask::LevelCommand(int index) {
  const std::string name = CTazzleLevelList::GetSingletonPtr()->GetLevelFilename(index);
  // A double quote in the name would end the argument early and leave the rest to be read as
  // console text. A refused name gives an empty line, which Update does not execute.
  if (!IsQuotable(name)) {
    vemo::CLog::GetSingletonPtr()->Warning()
        << "Main menu - refused a level file name for a console line: "
        << vemo::EscapeControlCharacters(name) << std::endl;
    return std::string();
  }
  return "Game::StartSubTask( Game, \"" + name + "\");";
}

// ---------------------------------------------------------------------------
// The logo record.

CTazzleMainMenuTask::CLogoScreen::CLogoScreen() = default;

CTazzleMainMenuTask::CLogoScreen::~CLogoScreen() {
  // The desktop deletes its children when the UI ends first.
  if (inputBlocker != nullptr && vemo::ui::CDesktopWidget::HasInstance()) {
    // The blocker is looked up by address among the desktop's children and deleted only if found,
    // as it may already have gone with the desktop. The loop ends at the delete, since the list it
    // walks can change with it.
    const auto& children = vemo::ui::CDesktopWidget::GetSingletonPtr()->GetChildren();
    for (vemo::ui::CWidget* child : children)
      if (child == inputBlocker) {
        delete inputBlocker;
        break;
      }
  }
  inputBlocker = nullptr;
}

// ---------------------------------------------------------------------------
// The private part.

using Impl = CTazzleMainMenuTask::CTazzleMainMenuTaskImpl;

// choiceTime and newGameMessageTime are readings of this timer, not times of day.
Impl::CTazzleMainMenuTaskImpl() {
  timer.Reset();
  cheapWidgets.timer.Reset();
}

Impl::~CTazzleMainMenuTaskImpl() {
  // Quit leaves the window to the desktop, which goes with the program.
  if (chosenCommand != CTazzleMainMenuTask::kQuitCommand && mainMenuWindow != nullptr &&
      vemo::ui::CDesktopWidget::HasInstance()) {
    const auto& children = vemo::ui::CDesktopWidget::GetSingletonPtr()->GetChildren();
    for (vemo::ui::CWidget* child : children)
      if (child == mainMenuWindow) {
        delete mainMenuWindow;
        break;
      }
  }
  mainMenuWindow = nullptr;
  newGameMessage = nullptr;
  // The controller was given the address of cheapWidgets, so it goes before the widgets it works
  // on.
  mouseController.reset();
  // The panel and the playground button are only forgotten here; the loop below deletes the
  // widgets that cheapWidgets holds.
  welcomePanel = nullptr;
  playgroundButton = nullptr;
  for (CCheapWidget* widget : cheapWidgets.widgets) delete widget;
  cheapWidgets.widgets.clear();
  cheapWidgets.hovered = nullptr;
  cheapWidgets.pressed = nullptr;
  DeleteSimpleUpdatables(cheapWidgets.animations);
  cameraAnimator.Stop();
  flying = false;
  backgroundAnimation.reset();
  logoScreen.reset();
}

void Impl::CreateMainMenuWindow() {
  // The continue entry depends on level 1 having been completed, not on any other progress.
  const bool withContinue = CTazzleLevelList::GetSingletonPtr()->IsCompleted(1);
  delete mainMenuWindow;
  vemo::ui::CDesktopWidget* desktop = vemo::ui::CDesktopWidget::GetSingletonPtr();
  mainMenuWindow = new CMainMenuWidget(desktop, vemo::CRect<int>(261, 250, 522, 505),
                                       "mainmenu_window", false);
  mainMenuWindow->CreateMainMenu(withContinue);
  // Handlers go by fixed index into buttons, so reordering the window's buttons would swap their
  // actions. Entry 2 gets no handler here, and a null entry is passed over.
  if (vemo::ui::CButtonWidget* b = mainMenuWindow->buttons[0])
    b->onClick.Connect(this, &Impl::OnContinue);
  if (vemo::ui::CButtonWidget* b = mainMenuWindow->buttons[1])
    b->onClick.Connect(this, &Impl::OnNewGame);
  if (vemo::ui::CButtonWidget* b = mainMenuWindow->buttons[3])
    b->onClick.Connect(this, &Impl::OnLevelEditor);
  if (vemo::ui::CButtonWidget* b = mainMenuWindow->buttons[4])
    b->onClick.Connect(this, &Impl::OnQuit);

  // Emptied first so that the old animation is gone before the new one is built; reset with a new
  // object alone would construct it while the old one still lives. The mouse controller below is
  // replaced the same way.
  backgroundAnimation.reset();
  backgroundAnimation.reset(new CMainMenuAnimation);

  mouseController.reset();
  mouseController.reset(new CCheapMouseController(&cheapWidgets));
  vemo::CMouse::GetSingletonPtr()->AddMouseable(mouseController.get());

  CreateWelcomePanel();

  if (playgroundButton != nullptr) {
    cheapWidgets.RemoveWidget(playgroundButton);
    playgroundButton = nullptr;
  }
  playgroundButton = cheapWidgets.AddWidget(LoadSprite("data/gfx/ui/main_menu_playground.xml"));
  if (playgroundButton->sprite) playgroundButton->sprite->SetUseCamera(false);
  playgroundButton->onClick.Connect(this, &Impl::OnPlaygroundClick);
}

// Replaces the whole panel, as the logged-in and logged-out states use different sprite files. It
// runs when the window is made and again on each "RefreshLogin()".
void Impl::CreateWelcomePanel() {
  if (welcomePanel != nullptr) {
    cheapWidgets.RemoveWidget(welcomePanel);
    welcomePanel = nullptr;
  }
  const CWebApiData::CUserData& account = CWebApiData::GetSingletonPtr()->GetUserData();
  welcomePanel = cheapWidgets.AddWidget(LoadSprite(account.loggedIn
                                                       ? "data/gfx/ui/main_menu_welcome.xml"
                                                       : "data/gfx/ui/main_menu_login.xml"));
  if (welcomePanel->sprite) {
    // The player's name, or the invitation in the player's language.
    welcomePanel->sprite->SetText(account.loggedIn ? account.userName
                                                   : GetLocalizedText("LOL_LOGIN"));
    // The camera flies behind the menu; a sprite that used it would drift with the flight.
    welcomePanel->sprite->SetUseCamera(false);
  }
  welcomePanel->onClick.Connect(this, &Impl::OnWelcomePanelClick);
}

void Impl::CreateLogoScreen() {
  logoScreen.reset(new CLogoScreen);
  logoScreen->timer.Reset();
  logoScreen->background = LoadSprite("data/gfx/logo_background.xml");
  if (logoScreen->background) {
    logoScreen->background->Resize(1024, 768);
    logoScreen->background->SetUseCamera(false);
    logoScreen->background->SetPosition(0, 0);
  }
  logoScreen->text = LoadSprite("data/gfx/logo_text.xml");
  if (logoScreen->text) {
    // Starts invisible; Update fades it in once kLogoTextIn has passed.
    logoScreen->text->SetAlpha(0);
    logoScreen->text->SetUseCamera(false);
  }
  vemo::ui::CDesktopWidget* desktop = vemo::ui::CDesktopWidget::GetSingletonPtr();
  // The menu window already exists beneath the logo, so its buttons could be clicked unseen
  // without this widget.
  logoScreen->inputBlocker = new CGuiStopEvents(desktop);
  desktop->SetClampChildren(false);
}

void Impl::PlaceCameraAtFlightStart() {
  const CCameraTarget start = ReadCameraTarget("data/gfx/mainmenu_camera_start.xml");
  CCamera* camera = CCamera::GetSingletonPtr();
  camera->SetAngle(start.Angle);
  camera->SetZoom(start.Scale);
  camera->SetPosition(start.Offset);
}

void Impl::StartCameraFlight() {
  logoScreen.reset();
  flightPending = false;
  FadeFromBlack(4000);
  // Restarting is right only while no choice or message is being timed: their stored readings
  // would then be larger than the timer's, and the unsigned differences would wrap to huge values.
  timer.Reset();
  const CCameraTarget end = ReadCameraTarget("data/gfx/mainmenu_camera_ani.xml");
  // AnimateTo is given only the end of the flight, so the camera has to stand at the start before
  // it is called.
  PlaceCameraAtFlightStart();
  cameraAnimator.AnimateTo(end, kFlightLength);
  flying = true;
  RunConsoleCommand(kMusicFlight);
  vemo::CLog::GetSingletonPtr()->Debug() << "Main menu shown" << std::endl;
  AutoLoginOnce();
}

void Impl::Update() {
  if (logoScreen) {
    CLogoScreen& logo = *logoScreen;
    const unsigned int t = logo.timer.GetMilliseconds();
    // The flag lets the fade start once instead of at every update. The stages are separate tests,
    // not alternatives: a first update as late as 4600 ms passes all three and starts the flight
    // in the same call.
    if (t > kLogoTextIn && !logo.textShown) {
      logo.textShown = true;
      FadeAlpha(logo.text, 255, 1);
    }
    if (logo.text && t > kLogoTextOut) {
      FadeAlpha(logo.text, 0, 2);
      vemo::CSmartPtr<vemo::CSprite> last = logo.text;
      vemo::DeathToASprite(last, 550);
      // Dropping the reference keeps this branch to a single run; the local copy has been handed
      // over to be faded out and removed.
      logo.text = nullptr;
    }
    if (!logo.done && t > kLogoEnd) logo.done = true;
    // This destroys the logo that the reference above names, so nothing of it may be used
    // afterwards.
    if (logo.done) StartCameraFlight();
    return;
  }
  if (flightPending) StartCameraFlight();
  cameraAnimator.Update();
  if (flying && cameraAnimator.IsFinished()) {
    flying = false;
    vemo::CLog::GetSingletonPtr()->Debug() << "Main menu camera flight over" << std::endl;
  }
  if (mouseController) mouseController->Update();
  // State 1 waits for the dark, 2 shows the message and 3 means the choice has been passed on.
  // Started at 10000, the message comes after 10950, Choose after 13950, and the level's line
  // after 15050 at the earliest.
  if (newGameMessageState == 1) {
    if (timer.GetMilliseconds() - newGameMessageTime > kMessageIn) {
      newGameMessageState = 2;
      newGameMessage = LoadSprite("data/gfx/new_game_message.xml");
      if (newGameMessage) newGameMessage->SetUseCamera(false);
      newGameMessageTime = timer.GetMilliseconds();
      FadeFromBlack(1000);
    }
  } else if (newGameMessageState == 2) {
    if (timer.GetMilliseconds() - newGameMessageTime > kMessageShown) {
      // Choose is called directly because ChooseCommand would clear newGame. If another button was
      // picked during the message, Choose returns and that choice stands.
      Choose();
      newGameMessageState = 3;
    }
  }
}

unsigned int Impl::MillisecondsUntilWork() const {
  // Each timed stage has to be listed here, since Update polls its timer. A new stage left out
  // would be stepped only when the mouse controller next asks for work.
  if (logoScreen || flightPending || chosen || newGameMessageState == 1 ||
      newGameMessageState == 2 || !cameraAnimator.IsFinished())
    return vemo::CTask::kEveryMillisecond;
  return mouseController ? mouseController->MillisecondsUntilWork() : vemo::CTask::kNoDeadline;
}

void Impl::Choose() {
  if (chosen) return;
  chosen = true;
  vemo::CLog::GetSingletonPtr()->Debug()
      << "Main menu - chosen: " << vemo::EscapeControlCharacters(chosenCommand) << std::endl;
  FadeToBlack(1000);
  choiceTime = timer.GetMilliseconds();
  RunConsoleCommand(MusicFadeOut());
}

void Impl::ChooseCommand(const std::string& command) {
  // Tested here as well as in Choose: a second click during the fade would otherwise replace the
  // stored line before Choose could turn it away.
  if (chosen) return;
  // Cancels a new game still showing its message, so Update will not reset the progress.
  newGame = false;
  chosenCommand = command;
  Choose();
}

void Impl::OnContinue() {
  ChooseCommand(CTazzleMainMenuTask::kContinueCommand);
}

// Without progress the sequence starts straight away. Otherwise a question box opens, and its
// confirmation comes back as a console line through ExecuteCommand, which calls
// StartNewGameSequence.
void Impl::OnNewGame() {
  if (chosen) return;
  if (!CTazzleLevelList::GetSingletonPtr()->HasProgress()) {
    StartNewGameSequence();
    return;
  }
  // What the player has won would be gone: asked first.
  RunConsoleCommand("Game::OpenPopUp(\"popup_question\", " +
                    QuoteConsoleText(GetLocalizedText("LOL_NEW_GAME_QUESTION")) + ", \"" +
                    kNewGameConfirmed + "\", " +
                    QuoteConsoleText(GetLocalizedText("LOL_NEW_GAME")) + ")");
}

void Impl::StartNewGameSequence() {
  // The confirmation can arrive after another button has already been chosen; that earlier choice
  // is kept.
  if (chosen) return;
  // The progress is reset when the choice is carried out (Choose runs at the
  // end of the message), so a player who picks another button during the
  // message keeps it.
  chosenCommand = CTazzleMainMenuTask::LevelCommand(1);
  // Read by the task's Update, which calls StartNewGame just before it runs the stored line.
  newGame = true;
  FadeToBlack(1000);
  RunConsoleCommand(MusicFadeOut());
  newGameMessageState = 1;
  newGameMessageTime = timer.GetMilliseconds();
}

void Impl::OnLevelEditor() {
  ChooseCommand(CTazzleMainMenuTask::kEditorCommand);
}

void Impl::OnQuit() {
  ChooseCommand(CTazzleMainMenuTask::kQuitCommand);
}

void Impl::OnWelcomePanelClick(int) {
  // The player asks to log in: a standing choice to play offline is lifted
  // (the offline box sets it again when the player picks it once more).
  CGlobalOptions::GetSingletonPtr()->gameOptions->playOffline = false;
  RunConsoleCommand(kLoginPopUp);
}

// Opening the page is not a choice: the menu stays up and chosen is not set. Once a choice is
// being carried out, the click is ignored.
void Impl::OnPlaygroundClick(int) {
  if (chosen) return;
  OpenUrl(CTazzleMainMenuTask::kPlaygroundAddress);
}

}  // namespace tazzle
