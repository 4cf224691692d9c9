// CTimer: a millisecond clock that counts relative to a parent timer. At the
// root stands the global timer (GetGlobalTimer), which reads the installed
// global time source. Timers pause, resume, reset, are set and moved back;
// a paused timer skips the time it spends paused.
//
// What a caller must not get wrong:
//  - The parent is not owned and must outlive the timer.
//  - Copy construction does NOT copy: the new timer's parent is the timer it
//    was made from, and it starts at 0. So a container that copies or moves
//    its timers around (std::vector growing) makes children of the old ones.
//    Assignment copies the state but keeps the target's own parent.
//  - Every call a timer makes on itself or on its parent is virtual, so a
//    subclass overriding GetMilliseconds changes every other reading.
//  - Readings are unsigned 32-bit; a timer moved back past zero reads 0 until
//    its parent has made up the difference.
// Main thread only.
#pragma once

#include <cstdint>

namespace vemo {

class CXmlSerializer;

class CTimer {
 public:
  // Parent: the root timer; starts now, reading 0.
  CTimer();
  // Parent: `parent`; starts at its reading now, reading 0.
  explicit CTimer(CTimer* parent);
  // Makes a child of `other` reading 0; none of its state is taken over.
  CTimer(const CTimer& other);
  virtual ~CTimer() {}

  // Copies start point, held value, paused flag and update mark; the parent
  // stays this timer's own.
  virtual CTimer& operator=(const CTimer& other);
  // A running child of this timer that reads 0 until this timer has advanced
  // by the other timer's reading (or by `milliseconds`), then counts with it.
  virtual CTimer operator-(const CTimer& other);
  virtual CTimer operator-(unsigned int milliseconds);
  // Moves this timer back by the other's reading (or by `milliseconds`).
  virtual CTimer& operator-=(const CTimer& other);
  virtual CTimer& operator-=(unsigned int milliseconds);

  virtual unsigned int GetMilliseconds();
  virtual float GetSeconds();
  // Reading minus the update mark, modulo 2^32.
  virtual unsigned int GetDeltaMilliseconds();
  virtual float GetDeltaSeconds();
  // Stores the reading as the update mark and returns it.
  virtual unsigned int MarkUpdate();
  virtual void Pause();
  virtual void Resume();
  // Back to 0 (update mark too); a paused timer stays paused.
  virtual void Reset();
  // The timer reads `milliseconds`; paused flag and update mark stay.
  virtual void SetTime(unsigned int milliseconds);
  virtual bool IsPaused();
  // Writes the reading as a child "time" (and "pause" with 1 when paused), or
  // reads them back: a timer read from XML continues from the stored reading.
  virtual void Serialize(CXmlSerializer* serializer);

  // The root timer, whose reading is the global time.
  static CTimer* GetGlobalTimer();

  CTimer* GetParent() const { return m_parent; }

 protected:
  struct RootTag {};
  // For the root timer only: its own parent, with the given start point.
  CTimer(RootTag, std::int64_t startPoint);

 private:
  struct ChildTag {};
  CTimer(ChildTag, CTimer* parent, std::int64_t startPoint);

  // Reading while running: the parent's reading past the start point's low
  // 32 bits, or 0 while the parent has not reached it.
  unsigned int RunningReading();

  CTimer* m_parent;
  std::int64_t m_startPoint;
  std::int64_t m_heldValue;
  bool m_paused;
  unsigned int m_updateMark;
};

}  // namespace vemo
