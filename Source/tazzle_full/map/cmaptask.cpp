/*
 * Runs a level map as a task and moves the game camera from console lines. A line goes from
 * ExecuteCommand to CMapTaskConsole, which answers two debug lines itself and hands the rest to
 * its private console, where the two button commands set flags in the shared CCameraButtonState.
 * Update steps the map and then turns the held flags into camera movement. The console points to
 * both the buttons and the map, so it is destroyed before them.
 */
#include "tazzle_full/map/cmaptask.h"

#include <sstream>

#include "tazzle_full/map/ctazzlelevelmap.h"
#include "tazzle_full/utils/ccamera.h"
#include "vemo/tasks/applicationfactory.h"
#include "vemo/tasks/console.h"
#include "vemo/tasks/parameterlist.h"
#include "vemo/tasks/taskfactory.h"
#include "vemo/utils/log/log.h"
#include "vemo/utils/string/stringutils.h"

namespace tazzle {

namespace {

vemo::CTaskPlugFactory::RegisterMaker<CMapTask> s_mapTaskMaker("map");

constexpr unsigned int kStepMilliseconds = 15;
constexpr int kTextArgument = 1;

const char* const kButtonWords[] = {
    "camera_up",          "camera_down",          "camera_left",         "camera_right",
    "camera_zoomin",      "camera_zoomout",       "camera_rotateclock",  "camera_rotatecounter",
    "camera_speed_things", "camera_slow_things",  "camera_count"};

}  // namespace

int CameraButtonFromName(const std::string& word) {
  // Runs one past the last button so that "camera_count" is found too and gives 10, which the
  // command's range check then ignores.
  for (int i = 0; i <= kCameraCount; ++i)
    if (word == kButtonWords[i]) return i;
  return kCameraUp;
}

void CCameraButtonState::Step() {
  // The timer is marked only when a step is made, so short frames add up until more than 15 ms
  // have passed. A long frame still makes a single step: 100 ms moves the camera no further than
  // 16 ms.
  if (timer.GetDeltaMilliseconds() <= kStepMilliseconds) return;
  timer.MarkUpdate();
  float move = 0.25f;
  float rotation = 0.00625f;
  float zoom = 0.0025f;
  // Slow wins when both modifiers are held. A step moves by 1 normally, 5 with speed and 0.25 with
  // slow; rotation and zoom scale by the same factors.
  if (!held[kCameraSlowThings]) {
    const float m = held[kCameraSpeedThings] ? 5.0f : 1.0f;
    move = m;
    rotation = 0.025f * m;
    zoom = 0.01f * m;
  }
  // Opposite buttons held together cancel out to 0.
  const auto signedStep = [this](int plus, int minus, float step) {
    return (held[plus] ? step : 0.0f) - (held[minus] ? step : 0.0f);
  };
  const float dy = signedStep(kCameraUp, kCameraDown, move);
  const float dx = signedStep(kCameraLeft, kCameraRight, move);
  const float dAngle = signedStep(kCameraRotateCounter, kCameraRotateClock, rotation);
  const float dZoom = signedStep(kCameraZoomIn, kCameraZoomOut, zoom);
  CCamera& camera = *CCamera::GetSingletonPtr();
  // All three values are read before any is set, so each new value builds on the camera as it
  // stood before this step.
  const vemo::CVector2<float> position = camera.GetPosition();
  const float angle = camera.GetAngle();
  const float oldZoom = camera.GetZoom();
  camera.SetAngle(angle + dAngle);
  camera.SetZoom(oldZoom + dZoom);
  camera.SetPosition(vemo::CVector2<float>(position.x + dx, position.y + dy));
}

CCameraButtonCommand::CCameraButtonCommand(const std::string& name, CCameraButtonState* buttons,
                                           bool down)
    : m_name(name), m_buttons(buttons), m_down(down) {}

std::string CCameraButtonCommand::Execute() {
  return "Error, " + m_name + " needs a parameter";
}

std::string CCameraButtonCommand::ExecuteWithParameters(vemo::CParameterList* parameters) {
  if (parameters == nullptr || parameters->GetCount() < 1 ||
      !parameters->IsType(0, kTextArgument))
    return "Error, " + m_name + " Couldn't figure out the given parameter.";
  std::string word = parameters->GetString(0);
  vemo::TrimWhiteSpace(word);
  const int index = CameraButtonFromName(word);
  if (index >= 0 && index < kCameraCount) m_buttons->held[index] = m_down;
  return std::string();
}

CMapTaskConsole::CMapTaskConsole(CCameraButtonState* buttons)
    : m_console(vemo::CApplicationFactory::GetSingletonPtr()->CreateConsole()),
      m_down("CameraButtonDown", buttons, true),
      m_up("CameraButtonUp", buttons, false) {
  // The console receives the addresses of the two members, so this object has to stay where it is;
  // copying is deleted for that reason.
  m_console->AddCommand("CameraButtonDown", &m_down);
  m_console->AddCommand("CameraButtonUp", &m_up);
}

CMapTaskConsole::~CMapTaskConsole() = default;

std::string CMapTaskConsole::Execute(const std::string& line) {
  // The debug lines are compared whole, so one extra space sends the line to the private console
  // instead.
  if (line == "RemovePathAtMousePos()") {
    if (map != nullptr) map->RemovePathAtMousePos();
    return std::string();
  }
  if (line == "DumpCameraData()") {
    const CCamera& camera = *CCamera::GetSingletonPtr();
    const vemo::CVector2<float> position = camera.GetPosition();
    std::ostringstream cameraLine;
    cameraLine << "Camera dump: " << position.x << ", " << position.y << "\t" << camera.GetZoom()
               << "\t" << camera.GetAngle();
    // Screen corners turned back into scene coordinates, which gives the visible area for a 1024
    // by 768 screen.
    const vemo::CVector2<float> topLeft = camera.InverseTransform(vemo::CVector2<int>(0, 0));
    const vemo::CVector2<float> bottomRight =
        camera.InverseTransform(vemo::CVector2<int>(1024, 768));
    std::ostringstream areaLine;
    areaLine << "Position dump: " << topLeft.x << ", " << topLeft.y << " \t" << bottomRight.x
             << ", " << bottomRight.y;
    vemo::CLog& log = *vemo::CLog::GetSingletonPtr();
    log << cameraLine.str() << std::endl;
    log << areaLine.str() << std::endl;
    return std::string();
  }
  return m_console->Execute(line, false);
}

CMapTask::CMapTask() : m_buttons(new CCameraButtonState) {}

CMapTask::~CMapTask() {
  m_console.reset();
  m_buttons.reset();
  m_map.reset();
}

bool CMapTask::Init() {
  return InitWithParameters(nullptr);
}

bool CMapTask::InitWithParameters(vemo::CParameterList*) {
  // A repeated start replaces both objects. The old console goes first because it holds a plain
  // pointer to the old map.
  m_console.reset();
  m_console.reset(new CMapTaskConsole(m_buttons.get()));
  m_map.reset();
  m_map.reset(new CTazzleLevelMap);
  m_map->Open(false);
  // Set only after the map is open; until then the console ignores RemovePathAtMousePos.
  m_console->map = m_map.get();
  return true;
}

unsigned int CMapTask::MillisecondsUntilWork() const {
  return m_map ? m_map->MillisecondsUntilWork() : kNoDeadline;
}

void CMapTask::Update() {
  if (m_map) m_map->Update();
  // The buttons step even without a map, so they keep moving the camera after Exit if Update is
  // still called.
  m_buttons->Step();
}

void CMapTask::Exit() {
  m_console.reset();
  m_map.reset();
}

bool CMapTask::ExecuteCommand(const std::string& line) {
  // The console's answer is dropped, so error texts from the button commands do not reach the
  // caller.
  if (m_console) m_console->Execute(line);
  return false;
}

}  // namespace tazzle
