// CPlaybackMouse: replays a recording of CRecordMouse through the event
// bridge, so that the mouse state, the UI task and every other mouse listener
// see the same input at the same global times as in the recorded run.
//
// While it lives, a CPlaybackTimer is the global time source. The source that
// was installed before (the clock) is borrowed: the playback timer follows it,
// but never passes the time of the next record not yet replayed; when the
// clock has run past that record, the global time is held at the record's
// time and the record is replayed in the next frame. So the global time at
// each replayed event is the recorded one.
//
// What a caller must know:
//  - The global time never goes backwards: the playback timer starts at the
//    global time of the moment the player is made, and records whose times
//    already lie behind it are replayed in the first frames, one time stamp
//    per frame, while the time stands.
//  - The player owns the clock it borrowed (it was handed over undeleted).
//    Deleting the player puts it back as the global time source (the engine
//    then deletes the playback timer and owns the clock again), so the time
//    keeps running from where the clock is. If something else replaced the
//    playback timer meanwhile, that source stays and the player deletes the
//    clock, unless the clock itself is what was installed again.
//  - Event lines whose time is not an unsigned number, or moves to a position
//    outside the 1024 x 768 screen, are skipped with a warning naming the file
//    and the line number; the rest of the file plays.
//  - The engine's random generator is seeded with the file's first line.
//  - A file that cannot be read plays nothing; the time follows the clock.
// Main thread only.
#pragma once

#include <deque>
#include <string>

#include "vemo/input/taskrecordingdeviceimpl.h"

namespace vemo {

class CPlaybackTimer;
class IGlobalTimerImpl;

class CPlaybackMouse : public ITaskRecordingDeviceImpl {
 public:
  enum EventKind { kMove = 0, kButtonUp = 1, kButtonDown = 2 };
  struct SMouseEventRecord {
    unsigned int time = 0;
    int kind = kMove;
    int x = 0;
    int y = 0;
    unsigned int button = 0;
  };

  explicit CPlaybackMouse(const std::string& path);
  ~CPlaybackMouse() override;
  CPlaybackMouse(const CPlaybackMouse&) = delete;
  CPlaybackMouse& operator=(const CPlaybackMouse&) = delete;

  void DoTheMagic() override;

  // The records not yet replayed.
  size_t GetPendingCount() const { return m_queue.size(); }

  // The internal screen that recorded positions lie on.
  static constexpr int kScreenWidth = 1024;
  static constexpr int kScreenHeight = 768;

  // One event line of a recording; false for a line without a time or
  // without one of the three kind words, and for an event line that is
  // refused: its time is not an unsigned 32-bit number, or a move's position
  // is no number on the screen (a missing coordinate is 0). For a refused
  // line `refusal`, when given, tells why.
  static bool ParseLine(const std::string& line, SMouseEventRecord* record,
                        std::string* refusal = nullptr);

 private:
  void Load();
  void Replay(const SMouseEventRecord& record);
  unsigned int ReadClock();

  std::string m_path;
  std::deque<SMouseEventRecord> m_queue;
  CPlaybackTimer* m_timer = nullptr;
  // The source installed before the player; owned by the player while the
  // playback timer stands in for it.
  IGlobalTimerImpl* m_clock = nullptr;
  // The global time when playback began: records behind it are caught up.
  unsigned int m_startTime = 0;
};

}  // namespace vemo
