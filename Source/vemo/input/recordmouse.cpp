/*
 * Writes mouse moves and button changes to a text file, one line per event stamped with the global
 * time, below a first line holding the random seed. The constructor registers with the event
 * bridge, creates the file and seeds the generator; the handlers then append through AppendLine.
 */
#include "vemo/input/recordmouse.h"

#include <ctime>
#include <ostream>
#include <string>

#include "vemo/io/safesave.h"
#include "vemo/tasks/eventbridge.h"
#include "vemo/utils/log/log.h"
#include "vemo/utils/random/random.h"
#include "vemo/utils/string/stringutils.h"
#include "vemo/utils/timer/globaltimerimpl.h"

namespace vemo {

CRecordMouse::CRecordMouse(const std::string& path) : m_path(path) {
  CEventBridge::GetSingletonPtr()->AddMouseListener(this);
  const long long seed = static_cast<long long>(std::time(nullptr));
  if (!m_path.empty()) m_writing = WriteUserFile(m_path, std::to_string(seed) + "\n");
  if (!m_writing) {
    CLog::GetSingletonPtr()->Error() << "RecordInput: cannot create the recording file \""
                                     << EscapeControlCharacters(m_path)
                                     << "\"; mouse input is not recorded" << std::endl;
  }
  // The same number as in the file's first line, so a playback seeded from that line draws the
  // same random sequence.
  SetRandomSeed(static_cast<double>(seed));
}

CRecordMouse::~CRecordMouse() {
  CEventBridge::GetSingletonPtr()->RemoveMouseListener(this);
}

void CRecordMouse::OnMouseMove(int x, int y) {
  // A move to (320, 200) at time 1500 gives "1500 mm 320 200".
  AppendLine(std::to_string(GetGlobalTime()) + " mm " + std::to_string(x) + " " +
             std::to_string(y));
}

void CRecordMouse::OnMouseButtonDown(int buttonMask) {
  AppendLine(std::to_string(GetGlobalTime()) + " md " +
             std::to_string(static_cast<unsigned int>(buttonMask)));
}

void CRecordMouse::OnMouseButtonUp(int buttonMask) {
  AppendLine(std::to_string(GetGlobalTime()) + " mu " +
             std::to_string(static_cast<unsigned int>(buttonMask)));
}

void CRecordMouse::AppendLine(const std::string& line) {
  // Without a created file, events are dropped.
  if (!m_writing) return;
  WriteUserFile(m_path, line + "\n", UserFileOpening::kAppend);
}

}  // namespace vemo
