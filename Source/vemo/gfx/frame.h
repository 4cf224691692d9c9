// IFrame: one step of an animated sprite's animation. Applied to the sprite it
// changes what the sprite shows (CFrameRect) or plays a sound (CFrameSound),
// and it answers whether its time is over. Frames are made by kind through the
// frame registry (CFrameFactory), which the frame classes fill from static
// initialisers before main, and are read from and written to the "Frame"
// elements of an "Animation" in a sprite description:
//
//   <Frame type="frame_rect"><Rect x=".." y=".." w=".." h=".."/>
//     <FrameLength>100</FrameLength><Wrapped type="frame_sound" .../></Frame>
//   <Frame type="frame_sound" sound_file="data/sfx/menu_click.wav"/>
//
// A frame may wrap another frame, which then decides its timing; a frame owns
// the frame it wraps. Main thread only.
#pragma once

#include <string>

#include "vemo/designpatterns/factory/singletonfactory.h"

namespace vemo {

class CSprite;
class CXmlNode;
class CXmlSerializer;

class IFrame {
 public:
  enum frame_type {
    kFrameRect = 0,
    kFrameSound = 1,
  };

  virtual ~IFrame() = default;
  virtual frame_type GetType() const = 0;
  // Applies the frame to `sprite`; `t` is the time since the animation's
  // previous step. True when the frame is over.
  virtual bool Apply(CSprite* sprite, unsigned int t) = 0;
  // How long the animation waits after the step that moved on to this frame.
  virtual unsigned int GetDuration() const = 0;
  // How long the frame lasts once shown.
  virtual unsigned int GetFrameLength() const = 0;
  // The frame's own items of a "Frame" or "Wrapped" element (its "type"
  // attribute included when writing).
  virtual void Serialize(CXmlSerializer* serializer) = 0;
};

using CFrameFactory = CSingletonFactory<IFrame::frame_type, IFrame>;

// "frame_rect" gives kFrameRect, "frame_sound" kFrameSound, any other text
// kFrameRect.
IFrame::frame_type FrameTypeFromName(const std::string& name);
// The kind name written into "type".
std::string FrameTypeName(IFrame::frame_type type);

// A new frame read from a frame element, or null when the element has no
// "type" (or its kind has no maker). The caller owns the frame.
IFrame* ReadFrameElement(CXmlNode* element);
// A new element of that name holding the frame, owned by the caller.
CXmlNode* WriteFrameElement(IFrame* frame, const std::string& name);

namespace frame_detail {
// Defined beside each frame class's registration, so that whoever reads
// frames also links the frame classes in.
extern const int kFrameRectLinked;
extern const int kFrameSoundLinked;
}  // namespace frame_detail

}  // namespace vemo
