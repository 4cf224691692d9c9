// IFilePackerListener: told how far an unpacking has got, as the fraction of
// entries written so far (above 0, up to 1). Called on the unpacking thread,
// once per entry, refused entries included.
#pragma once

namespace vemo {

class IFilePackerListener {
 public:
  virtual ~IFilePackerListener() = default;
  virtual void OnProgress(float fraction) = 0;
};

}  // namespace vemo
