// ITaskRecordingDeviceImpl: a mouse-input recorder or player as the debug task
// holds it. The debug task owns one device at a time, steps it once per frame
// with DoTheMagic and deletes it when another device replaces it or the task
// ends; deleting a device ends its recording or playback.
#pragma once

namespace vemo {

class ITaskRecordingDeviceImpl {
 public:
  virtual ~ITaskRecordingDeviceImpl() = default;
  // One step per frame: a player replays the events that are due; a recorder
  // does nothing here.
  virtual void DoTheMagic() = 0;
};

}  // namespace vemo
