// CFrameSound: the frame that plays a sound effect. Applying it sends the line
// Audio::PlayEffect( "<sound file>" ); to the shared application console,
// which routes it to the task named "Audio", and reports the frame over at
// once: on its own it lasts 0 ms, and a looping animation plays the effect
// once per loop. An empty file name plays nothing.
//
// The file name goes into a console line, so a name that holds a double quote
// or a control character could end the text early and run a command of its
// own: such a name is refused with an error line and plays nothing.
// Main thread only.
#pragma once

#include <string>

#include "vemo/gfx/frame.h"

namespace vemo {

class CFrameSound : public IFrame {
 public:
  CFrameSound() = default;
  // The frame takes `wrapped` over; it is never applied, only asked for times.
  explicit CFrameSound(IFrame* wrapped);
  ~CFrameSound() override;

  CFrameSound(const CFrameSound&) = delete;
  CFrameSound& operator=(const CFrameSound&) = delete;

  frame_type GetType() const override;
  bool Apply(CSprite* sprite, unsigned int t) override;
  unsigned int GetDuration() const override;
  unsigned int GetFrameLength() const override;
  void Serialize(CXmlSerializer* serializer) override;

  void SetSoundFile(const std::string& fileName) { mySoundFile = fileName; }
  const std::string& GetSoundFile() const { return mySoundFile; }

  // The console line that plays `fileName`, or the empty text when the name
  // cannot be put into a console line safely.
  static std::string MakeCommandLine(const std::string& fileName);

 private:
  std::string mySoundFile;
  IFrame* myWrapped = nullptr;
};

}  // namespace vemo
