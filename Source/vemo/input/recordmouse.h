// CRecordMouse: records every mouse event of the run into a text file, so that
// CPlaybackMouse can replay the run later. It is one more mouse listener of
// the event bridge, so it sees each move, press and release that every other
// listener sees, and writes one line per event:
//   the random seed (calendar seconds when recording began), then
//   "<global ms> mm <x> <y>", "<global ms> md <mask>", "<global ms> mu <mask>".
// The engine's random generator is seeded with the same seed, and so is the
// playback's, so that both runs draw the same numbers.
//
// What a caller must know:
//  - The path is used as given; the debug task hands in the checked per-user
//    path of a name. Construction creates (or empties) the file through
//    WriteUserFile (vemo/io/safesave.h), so a FIFO or a link out of the
//    game's folders there is refused; when it cannot, an error line is
//    written and the recorder writes nothing.
//  - The file is opened, appended to and closed for every event, so it is
//    complete at any moment (a crash loses nothing already recorded).
// Main thread only.
#pragma once

#include <string>

#include "vemo/input/taskrecordingdeviceimpl.h"
#include "vemo/tasks/mouselistener.h"

namespace vemo {

class CRecordMouse : public IMouseListener, public ITaskRecordingDeviceImpl {
 public:
  explicit CRecordMouse(const std::string& path);
  ~CRecordMouse() override;

  void OnMouseMove(int x, int y) override;
  void OnMouseButtonDown(int buttonMask) override;
  void OnMouseButtonUp(int buttonMask) override;
  void DoTheMagic() override {}

  // Whether the file could be created; false means nothing is recorded.
  bool IsWriting() const { return m_writing; }

 private:
  void AppendLine(const std::string& line);

  std::string m_path;
  bool m_writing = false;
};

}  // namespace vemo
