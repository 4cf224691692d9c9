#include "vemo/input/playbackmouse.h"

#include <stdio.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <sstream>

#include "vemo/input/playbacktimer.h"
#include "vemo/io/filereading.h"
#include "vemo/tasks/eventbridge.h"
#include "vemo/utils/log/log.h"
#include "vemo/utils/random/random.h"
#include "vemo/utils/string/stringutils.h"
#include "vemo/utils/timer/globaltimerimpl.h"

namespace vemo {

namespace {

// The longest prefix of `word` read as a decimal number of type T; 0 when it
// holds none (as a standard input stream reads it).
template <class T>
T NumberOf(const std::string& word) {
  std::istringstream stream(word);
  T value = 0;
  if (!(stream >> value)) return 0;
  return value;
}

// `word` as a whole read as a decimal number from `lowest` to `highest`
// (an optional "-" and digits only); false for anything else.
bool WholeNumber(const std::string& word, long long lowest, long long highest, long long* value) {
  const std::size_t digits = !word.empty() && word[0] == '-' ? 1 : 0;
  if (word.size() == digits || word.size() - digits > 10 ||
      word.find_first_not_of("0123456789", digits) != std::string::npos)
    return false;
  const long long parsed = std::stoll(word);
  if (parsed < lowest || parsed > highest) return false;
  *value = parsed;
  return true;
}

}  // namespace

CPlaybackMouse::CPlaybackMouse(const std::string& path) : m_path(path) {
  Load();
  m_startTime = GetGlobalTime();
  m_timer = new CPlaybackTimer(m_startTime);
  m_clock = ExchangeGlobalTimerImpl(m_timer);
}

CPlaybackMouse::~CPlaybackMouse() {
  if (m_timer != nullptr && GetGlobalTimerImpl() == m_timer) {
    // Puts the clock back; the engine deletes the playback timer with that
    // and owns the clock again.
    SetGlobalTimerImpl(m_clock);
  } else if (m_clock != GetGlobalTimerImpl()) {
    // Another source replaced the playback timer (and the engine deleted it):
    // the clock handed over when the player was made is still the player's.
    delete m_clock;
  }
}

bool CPlaybackMouse::ParseLine(const std::string& line, SMouseEventRecord* record,
                               std::string* refusal) {
  std::istringstream words(line);
  std::string time;
  std::string kind;
  std::string first;
  std::string second;
  if (!(words >> time >> kind)) return false;
  words >> first >> second;
  SMouseEventRecord parsed;
  if (kind == "mm") {
    parsed.kind = kMove;
  } else if (kind == "mu" || kind == "md") {
    parsed.kind = kind == "mu" ? kButtonUp : kButtonDown;
    parsed.button = NumberOf<unsigned int>(first);
  } else {
    return false;
  }
  const auto refuse = [refusal](const char* why) {
    if (refusal != nullptr) *refusal = why;
    return false;
  };
  long long number = 0;
  if (time[0] == '-' || !WholeNumber(time, 0, UINT32_MAX, &number))
    return refuse("its time is not an unsigned number");
  parsed.time = static_cast<unsigned int>(number);
  if (parsed.kind == kMove) {
    // Numbers the line lacks are 0.
    long long x = 0;
    long long y = 0;
    if ((!first.empty() && !WholeNumber(first, 0, kScreenWidth - 1, &x)) ||
        (!second.empty() && !WholeNumber(second, 0, kScreenHeight - 1, &y)))
      return refuse("its position lies outside the 1024 x 768 screen");
    parsed.x = static_cast<int>(x);
    parsed.y = static_cast<int>(y);
  }
  *record = parsed;
  return true;
}

void CPlaybackMouse::Load() {
  if (m_path.empty()) return;
  // The guarded opening: no FIFO, device or link out of the game's folders.
  EOutsideRead opened = EOutsideRead::kMissing;
  const int fd = OpenOutsideFile(m_path, &opened);
  std::FILE* file = fd >= 0 ? ::fdopen(fd, "r") : nullptr;
  if (file == nullptr) {
    if (fd >= 0) ::close(fd);
    CLog::GetSingletonPtr()->Error() << "PlaybackInput: cannot open the recording file \""
                                     << EscapeControlCharacters(m_path)
                                     << "\"; nothing is played back" << std::endl;
    return;
  }
  char* buffer = nullptr;
  std::size_t capacity = 0;
  // The next line without its line feed; false at the end, as std::getline.
  std::string line;
  const auto nextLine = [&]() {
    const ssize_t got = ::getline(&buffer, &capacity, file);
    if (got < 0) return false;
    line.assign(buffer, static_cast<std::size_t>(got));
    if (!line.empty() && line.back() == '\n') line.pop_back();
    return true;
  };
  struct SClose {
    std::FILE* file;
    char** buffer;
    ~SClose() {
      std::fclose(file);
      std::free(*buffer);
    }
  } closing{file, &buffer};
  if (!nextLine()) return;
  SetRandomSeed(static_cast<double>(NumberOf<long long>(line)));
  // The seed was line 1.
  for (int number = 2; nextLine(); ++number) {
    SMouseEventRecord record;
    std::string refusal;
    if (ParseLine(line, &record, &refusal)) {
      m_queue.push_back(record);
    } else if (!refusal.empty()) {
      CLog::GetSingletonPtr()->Warning()
          << "PlaybackInput: line " << number << " of the recording file \""
          << EscapeControlCharacters(m_path) << "\" is skipped, " << refusal << ": \""
          << EscapeControlCharacters(line) << "\"" << std::endl;
    }
  }
}

unsigned int CPlaybackMouse::ReadClock() {
  return m_clock != nullptr ? m_clock->GetTicks() : 0u;
}

void CPlaybackMouse::Replay(const SMouseEventRecord& record) {
  CEventBridge* bridge = CEventBridge::GetSingletonPtr();
  switch (record.kind) {
    case kMove:
      CLog::GetSingletonPtr()->Error()
          << "CPlaybackMouse::CPlayback::DoTheMagic() - HelperPlayback doesn't work properly "
             "with delta"
          << std::endl;
      bridge->SendMouseMove(record.x, record.y, 0, 0);
      break;
    case kButtonDown:
      bridge->SendMouseButtonDown(static_cast<int>(record.button));
      break;
    default:
      bridge->SendMouseButtonUp(static_cast<int>(record.button));
      break;
  }
}

void CPlaybackMouse::DoTheMagic() {
  // A source installed over the playback timer deleted it; the events are
  // then replayed by that source's time, which the player does not move.
  if (m_timer != nullptr && GetGlobalTimerImpl() != m_timer) m_timer = nullptr;

  // Catching up: the records of one time stamp behind the start per frame,
  // with the time standing, so that the frames see them apart as in the
  // recorded run and the global time never goes back.
  if (!m_queue.empty() && m_queue.front().time < m_startTime) {
    const unsigned int stamp = m_queue.front().time;
    while (!m_queue.empty() && m_queue.front().time == stamp) {
      const SMouseEventRecord record = m_queue.front();
      m_queue.pop_front();
      Replay(record);
    }
    return;
  }

  while (!m_queue.empty()) {
    const SMouseEventRecord record = m_queue.front();
    if (record.time <= GetGlobalTime()) {
      m_queue.pop_front();
      Replay(record);
      continue;
    }
    if (m_timer == nullptr) return;
    const unsigned int clock = ReadClock();
    // The timer never passes the next record; it never goes back either,
    // since it was only ever set to readings of the clock or below them.
    const unsigned int next = clock > record.time ? record.time : clock;
    if (next > m_timer->GetTicks()) m_timer->SetTime(next);
    return;
  }
  if (m_timer == nullptr) return;
  const unsigned int clock = ReadClock();
  if (clock > m_timer->GetTicks()) m_timer->SetTime(clock);
}

}  // namespace vemo
