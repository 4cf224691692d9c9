#include "vemo/input/recordmouse.h"

#include <cstdio>
#include <ctime>
#include <ostream>

#include "vemo/tasks/eventbridge.h"
#include "vemo/utils/log/log.h"
#include "vemo/utils/random/random.h"
#include "vemo/utils/string/stringutils.h"
#include "vemo/utils/timer/globaltimerimpl.h"

namespace vemo {

CRecordMouse::CRecordMouse(const std::string& path) : m_path(path) {
  CEventBridge::GetSingletonPtr()->AddMouseListener(this);
  const long long seed = static_cast<long long>(std::time(nullptr));
  if (!m_path.empty()) {
    if (std::FILE* file = std::fopen(m_path.c_str(), "w")) {
      m_writing = std::fprintf(file, "%lld\n", seed) > 0;
      m_writing = (std::fclose(file) == 0) && m_writing;
    }
  }
  if (!m_writing) {
    CLog::GetSingletonPtr()->Error() << "RecordInput: cannot create the recording file \""
                                     << EscapeControlCharacters(m_path)
                                     << "\"; mouse input is not recorded" << std::endl;
  }
  SetRandomSeed(static_cast<double>(seed));
}

CRecordMouse::~CRecordMouse() {
  CEventBridge::GetSingletonPtr()->RemoveMouseListener(this);
}

void CRecordMouse::OnMouseMove(int x, int y) {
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
  if (!m_writing) return;
  std::FILE* file = std::fopen(m_path.c_str(), "a");
  if (file == nullptr) return;
  std::fputs(line.c_str(), file);
  std::fputc('\n', file);
  std::fclose(file);
}

}  // namespace vemo
