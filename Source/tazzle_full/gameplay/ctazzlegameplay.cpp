#include "tazzle_full/gameplay/ctazzlegameplay.h"

#include "tazzle_full/gameplay/ctazzlegameplaycommands.h"
#include "tazzle_full/level/cphysicstask.h"
#include "tazzle_full/options/cglobaloptions.h"
#include "tazzle_full/options/coptionsdebug.h"
#include "tazzle_full/playback/cplaybackrecorder.h"
#include "tazzle_full/playback/iplayback.h"
#include "tazzle_full/presentation/cbackgroundhandler.h"
#include "tazzle_full/scripting/cscriptedevents.h"
#include "tazzle_full/utils/ccamera.h"
#include "tazzle_full/utils/ccolorcollection.h"
#include "tazzle_full/web/levelpicture.h"
#include "vemo/io/userfolders.h"
#include "vemo/tasks/applicationfactory.h"
#include "vemo/tasks/console.h"
#include "vemo/utils/log/log.h"
#include "vemo/utils/string/stringutils.h"
#include "vemo/utils/timer/globalapptimer.h"
#include "vemo/xml/xmlfile.h"
#include "vemo/xml/xmlnode.h"

namespace tazzle {

namespace {

const char kGameColors[] = "data/gfx/game_colors.xml";
// The page of the shipped levels, behind a level that names no picture.
const char kBarePage[] = "data/gfx/backgrounds/paper_01.xml";

}  // namespace

CTazzleGameplay::CCommandRecord::CCommandRecord(ITazzleGameplayInterface* gameplayInterface)
    : console(vemo::CApplicationFactory::GetSingletonPtr()->CreateConsole()),
      commands(new CTazzleGameplayCommands(gameplayInterface)) {
  commands->Register(console);
}

CTazzleGameplay::CCommandRecord::~CCommandRecord() {
  delete commands;
  delete console;
}

CTazzleGameplay::CTazzleGameplay()
    : m_physicsTask(new CPhysicsTask),
      m_commands(new CCommandRecord(this)),
      m_timer(vemo::CGlobalAppTimer::GetSingletonPtr()) {
  m_mouseController.SetPhysicsTask(m_physicsTask);
  // Recording every level is a developer option.
  if (CGlobalOptions::GetSingletonPtr()->debugOptions->automaticRecording)
    SetPlayback(new CPlaybackRecorder);
}

CTazzleGameplay::~CTazzleGameplay() {
  delete m_playback;
  m_playback = nullptr;
  if (m_ownsPhysicsTask) {
    // The controller lets go of the world before the world goes.
    m_mouseController.SetPhysicsTask(nullptr);
    delete m_physicsTask;
  }
  m_physicsTask = nullptr;
  if (m_levelNode != nullptr) vemo::CXmlNode::DeleteNode(m_levelNode);
}

CBackgroundHandler* CTazzleGameplay::GetBackgroundHandler() {
  return m_physicsTask != nullptr ? m_physicsTask->GetBackgroundHandler() : nullptr;
}

CScriptedEvents* CTazzleGameplay::GetScriptedEvents() {
  return m_physicsTask != nullptr ? m_physicsTask->GetScriptedEvents() : nullptr;
}

void CTazzleGameplay::SetPlayback(IPlayback* playback) {
  if (playback == m_playback) return;
  delete m_playback;
  m_playback = playback;
  if (playback == nullptr) return;
  playback->SetMouseController(GetMouseController());
  playback->BeginLevel(m_levelFile);
  if (!playback->IsRecorder()) LoadLevelFromNode(playback->GetLevelXml());
}

void CTazzleGameplay::LoadLevel(const std::string& file) {
  if (m_levelNode != nullptr) {
    vemo::CXmlNode::DeleteNode(m_levelNode);
    m_levelNode = nullptr;
  }
  m_levelFile = file;
  ReloadLevel();
}

void CTazzleGameplay::LoadLevelFromNode(vemo::CXmlNode* node) {
  if (node != m_levelNode && m_levelNode != nullptr) vemo::CXmlNode::DeleteNode(m_levelNode);
  m_levelNode = node;
  m_levelFile.clear();
  ReloadLevel();
}

void CTazzleGameplay::ReloadLevel() {
  if (m_playback != nullptr) {
    m_playback->Restart();
    m_playback->BeginLevel(m_levelFile);
  }
  PrepareLevel();
  m_stepCount = 0;
  m_completedStep = 0;
  if (m_physicsTask == nullptr) return;
  if (m_levelNode != nullptr)
    m_physicsTask->LoadLevelFromNode(m_levelNode);
  else if (vemo::GetFileExtension(m_levelFile) == "png")
    LoadLevelPicture();
  else
    m_physicsTask->LoadLevel(m_levelFile);
  // A level made in the editor names no picture (the editor shows its own
  // page behind it): the game shows a page too, not black. The editor's
  // try-out borrows its physics task and keeps the editor's page.
  if (m_ownsPhysicsTask)
    if (CBackgroundHandler* background = m_physicsTask->GetBackgroundHandler())
      background->ShowPageIfBare(kBarePage);
}

void CTazzleGameplay::LoadLevelPicture() {
  // A level picture (the editor's own, or a shared level from the web cache)
  // carries its level as text: the picture reader takes it out and checks
  // it, as the editor does when it opens the picture.
  vemo::CXmlNode* level = LoadLevelXmlFromPng(m_levelFile, nullptr);
  if (level == nullptr) {
    // Nothing of an earlier level stays behind a picture that holds none.
    vemo::CLog::GetSingletonPtr()->Warning()
        << "No level to play in the picture " << vemo::EscapeControlCharacters(m_levelFile)
        << std::endl;
    m_physicsTask->ClearLevel();
    return;
  }
  m_physicsTask->LoadLevelFromNode(level);
  vemo::CXmlNode::DeleteNode(level);
}

void CTazzleGameplay::PrepareLevel() {
  CTazzleGameplayCommands::PopPushedCursors();
  const bool colorsLoadedBefore = m_mouseController.randomColor;
  m_mouseController.randomColor = true;
  vemo::CXmlNode* colors = vemo::XmlParseFileToTree(kGameColors);
  vemo::XmlRead<CColorCollection>(colors, &m_mouseController.colors);
  vemo::CXmlNode::DeleteNode(colors);
  // The first level of this gameplay picks a colour; later ones keep it.
  if (!colorsLoadedBefore) m_mouseController.RandomDrawingColor();
  m_mouseController.cursorControl = true;
  m_levelStarted = true;
}

void CTazzleGameplay::SetPhysicsTask(CPhysicsTask* task) {
  if (task != m_physicsTask) {
    if (m_ownsPhysicsTask) {
      m_mouseController.SetPhysicsTask(nullptr);
      delete m_physicsTask;
    }
    m_ownsPhysicsTask = false;
    m_physicsTask = task;
  }
  m_mouseController.SetPhysicsTask(task);
  PrepareLevel();
}

void CTazzleGameplay::Update() {
  if (m_levelStarted) {
    m_levelStarted = false;
    if (CScriptedEvents* events = GetScriptedEvents()) events->OnLevelStart();
  }
  const bool logSkipping = CGlobalOptions::GetSingletonPtr()->debugOptions->logSkippingFrames;
  int steps = 0;
  bool caughtUp = false;
  for (;;) {
    if (m_timer.GetMilliseconds() <= m_stepLength) {
      caughtUp = true;
      break;
    }
    if (steps == kMaxStepsPerUpdate) break;
    m_timer -= m_stepLength;
    ++steps;
    m_stepping = true;
    if (m_physicsTask != nullptr) m_physicsTask->Update(kStepSeconds);
    ++m_stepCount;
    if (m_completedStep == 0 && m_physicsTask != nullptr && m_physicsTask->IsLevelComplete())
      m_completedStep = m_stepCount;
    m_mouseController.Update();
    if (m_playback != nullptr) m_playback->Tick();
    m_stepping = false;
  }
  if (caughtUp && steps <= 1) return;
  if (steps >= 2 && logSkipping)
    vemo::CLog::GetSingletonPtr()->Warning() << "Skipping frames: " << steps << std::endl;
  // Four steps and still behind (or exactly caught up): the rest is dropped.
  if (steps == kMaxStepsPerUpdate) m_timer.Reset();
}

void CTazzleGameplay::ExecuteCommand(const std::string& line) {
  m_commands->commands->Execute(line);
}

void CTazzleGameplay::SetCommandInterface(ITazzleGameplayInterface* gameplayInterface) {
  // The new record registers before the old one goes.
  std::unique_ptr<CCommandRecord> record(new CCommandRecord(gameplayInterface));
  m_commands.swap(record);
}

void CTazzleGameplay::OnMouseButtonDown(int button) {
  m_mouseController.OnMouseButtonDown(button);
}

void CTazzleGameplay::OnMouseButtonUp(int button) {
  m_mouseController.OnMouseButtonUp(button);
}

void CTazzleGameplay::OnMouseMove(const vemo::CVector2<int>& point) {
  m_mouseController.MoveTo(CCamera::GetSingletonPtr()->InverseTransform(point));
}

void CTazzleGameplay::OnMouseMoveRaw(const vemo::CVector2<float>& point) {
  m_mouseController.MoveTo(point);
}

void CTazzleGameplay::OnLevelCompleted() {
  if (m_playback != nullptr) m_playback->OnLevelCompleted(m_physicsTask);
}

}  // namespace tazzle
