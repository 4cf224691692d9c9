// CSingleton<T>: a global object made on first access and deleted at program
// exit by its class-wide holder. Placing another instance in the holder deletes
// the one it held. Main thread only.
#pragma once

#include <memory>

namespace vemo {

template <class T>
class CSingleton {
 public:
  static T* GetSingletonPtr() {
    if (!Holder()) Holder().reset(new T);
    return Holder().get();
  }

  // Puts `instance` in the holder; the one held before is deleted when it is a
  // different object.
  static void SetSingletonPtr(T* instance) {
    if (Holder().get() != instance) Holder().reset(instance);
  }

  static bool HasInstance() { return static_cast<bool>(Holder()); }

 protected:
  CSingleton() = default;
  ~CSingleton() = default;

 private:
  CSingleton(const CSingleton&) = delete;
  CSingleton& operator=(const CSingleton&) = delete;

  static std::unique_ptr<T>& Holder() {
    static std::unique_ptr<T> holder;
    return holder;
  }
};

}  // namespace vemo
