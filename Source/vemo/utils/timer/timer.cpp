/*
 * Turns a parent's reading into this timer's own by subtracting a start point; nothing ticks here,
 * a running timer asks its parent on every reading, so pausing a parent also stops its running
 * children. While running, the start point decides the reading; while paused, the held value does,
 * and the calls that set or move the time change both. Pause carries the reading into the held
 * value, and Resume turns that back into a start point.
 */
#include "vemo/utils/timer/timer.h"

#include "vemo/utils/timer/derivedglobaltimer.h"
#include "vemo/utils/timer/globaltimerimpl.h"
#include "vemo/xml/xmlnode.h"
#include "vemo/xml/xmlserializer.h"
#include "vemo/xml/xmlvalue.h"

namespace vemo {

CTimer::CTimer()
    : m_parent(GetGlobalTimer()),
      m_startPoint(GetGlobalTime()),
      m_heldValue(0),
      m_paused(false),
      m_updateMark(0) {}

CTimer::CTimer(CTimer* parent)
    : m_parent(parent),
      m_startPoint(parent->GetMilliseconds()),
      m_heldValue(0),
      m_paused(false),
      m_updateMark(0) {}

CTimer::CTimer(const CTimer& other) : CTimer(const_cast<CTimer*>(&other)) {}

// Being its own parent, such a timer would call itself without end in RunningReading, so its
// subclass has to override GetMilliseconds.
CTimer::CTimer(RootTag, std::int64_t startPoint)
    : m_parent(this), m_startPoint(startPoint), m_heldValue(0), m_paused(false), m_updateMark(0) {}

CTimer::CTimer(ChildTag, CTimer* parent, std::int64_t startPoint)
    : m_parent(parent),
      m_startPoint(startPoint),
      m_heldValue(0),
      m_paused(false),
      m_updateMark(0) {}

CTimer* CTimer::GetGlobalTimer() {
  // Made on first use, so timers built by static initialisers of other units
  // find it; its start point is the global time at that moment.
  static CDerivedGlobalTimer root;
  return &root;
}

// The start point was measured on the other timer's parent, so a running reading carries over only
// where both parents read alike.
CTimer& CTimer::operator=(const CTimer& other) {
  m_startPoint = other.m_startPoint;
  m_heldValue = other.m_heldValue;
  m_paused = other.m_paused;
  m_updateMark = other.m_updateMark;
  return *this;
}

CTimer CTimer::operator-(const CTimer& other) {
  return operator-(const_cast<CTimer&>(other).GetMilliseconds());
}

CTimer CTimer::operator-(unsigned int milliseconds) {
  // Returned unnamed, so that it is built in place: a copy would be a child of a temporary. At a
  // reading of 300, minus 50 gives start point 350.
  return CTimer(
      ChildTag{}, this,
      static_cast<std::int64_t>(GetMilliseconds()) + static_cast<std::int64_t>(milliseconds));
}

CTimer& CTimer::operator-=(const CTimer& other) {
  return operator-=(const_cast<CTimer&>(other).GetMilliseconds());
}

CTimer& CTimer::operator-=(unsigned int milliseconds) {
  m_startPoint += milliseconds;
  // May go below zero: held 30 less 50 keeps -20, which reads as 0 while the missing 20 ms are
  // remembered.
  m_heldValue -= milliseconds;
  return *this;
}

unsigned int CTimer::RunningReading() {
  const unsigned int parentReading = m_parent->GetMilliseconds();
  const auto start = static_cast<unsigned int>(static_cast<std::uint64_t>(m_startPoint));
  // Compared first, since the unsigned difference would wrap: parent 1000 and start 1050 must give
  // 0, not 4294967246.
  return parentReading < start ? 0u : parentReading - start;
}

unsigned int CTimer::GetMilliseconds() {
  if (m_paused) {
    return m_heldValue >= 0 ? static_cast<unsigned int>(static_cast<std::uint64_t>(m_heldValue))
                            : 0u;
  }
  return RunningReading();
}

float CTimer::GetSeconds() {
  return static_cast<float>(GetMilliseconds()) / 1000.0f;
}

unsigned int CTimer::GetDeltaMilliseconds() {
  return GetMilliseconds() - m_updateMark;
}

float CTimer::GetDeltaSeconds() {
  return static_cast<float>(GetDeltaMilliseconds()) / 1000.0f;
}

unsigned int CTimer::MarkUpdate() {
  m_updateMark = GetMilliseconds();
  return m_updateMark;
}

void CTimer::Pause() {
  // Pausing again would store a held value below zero as 0 and lose what is still owed.
  if (m_paused) return;
  m_heldValue = GetMilliseconds();
  m_paused = true;
}

void CTimer::Resume() {
  if (!m_paused) return;
  m_paused = false;
  // A held -50 wraps to 4294967246; with the parent at 1000 the start point's low 32 bits become
  // 1050, so the timer reads 0 for 50 ms more.
  SetTime(static_cast<unsigned int>(static_cast<std::uint64_t>(m_heldValue)));
}

void CTimer::Reset() {
  m_heldValue = 0;
  m_startPoint = m_parent->GetMilliseconds();
  m_updateMark = 0;
}

void CTimer::SetTime(unsigned int milliseconds) {
  m_startPoint = static_cast<std::int64_t>(m_parent->GetMilliseconds()) -
                 static_cast<std::int64_t>(milliseconds);
  m_heldValue = milliseconds;
}

bool CTimer::IsPaused() {
  return m_paused;
}

void CTimer::Serialize(CXmlSerializer* serializer) {
  if (serializer == nullptr || serializer->currentNode == nullptr) return;
  if (serializer->IsWriting()) {
    const unsigned int reading = GetMilliseconds();
    serializer->currentNode->AddChild(ValueToXmlNode<unsigned int>(&reading, "time"));
    if (m_paused) {
      const bool paused = true;
      serializer->currentNode->AddChild(ValueToXmlNode<bool>(&paused, "pause"));
    }
    return;
  }
  if (!serializer->IsReading()) return;
  if (serializer->HasChild("time")) {
    unsigned int reading = GetMilliseconds();
    XmlNodeToValue<unsigned int>(serializer->GetChild("time"), &reading);
    // Kept as the low 32 bits, as every reading uses them.
    m_startPoint = static_cast<std::int64_t>(
        static_cast<std::uint32_t>(m_parent->GetMilliseconds() - reading));
  }
  if (serializer->HasChild("pause")) XmlNodeToValue<bool>(serializer->GetChild("pause"), &m_paused);
  // Comes after the start point and flag are read. GetMilliseconds would only return the old held
  // value here.
  if (m_paused) m_heldValue = RunningReading();
}

}  // namespace vemo
