// IAbstractObject: the empty base of every file handle that a file-system
// implementation hands out, so that handles of any implementation travel in
// one handle type, CSmartPtr<IAbstractObject>. Hold a handle object only under
// that type: a second handle type would delete it twice.
#pragma once

namespace vemo {

class IAbstractObject {
 public:
  virtual ~IAbstractObject() {}
};

}  // namespace vemo
