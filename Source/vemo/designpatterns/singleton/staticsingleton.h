// CStaticSingleton<T>: a global object made on first access and living until an
// owner deletes it. The base destructor clears the instance pointer, so after
// `delete T::GetSingletonPtr()` the next access makes a fresh instance. Nothing
// deletes an instance on its own. Main thread only.
#pragma once

namespace vemo {

template <class T>
class CStaticSingleton {
 public:
  static T* GetSingletonPtr() {
    if (ms_instance == nullptr) {
      // The pointer is stored once the constructor has returned: a constructor
      // that throws leaves none behind.
      T* made = new T;
      ms_instance = made;
    }
    return ms_instance;
  }

  // Whether an instance exists, without making one.
  static bool HasInstance() { return ms_instance != nullptr; }

 protected:
  CStaticSingleton() = default;
  virtual ~CStaticSingleton() {
    // Compared as the base: the derived part is already gone here.
    if (ms_instance != nullptr && static_cast<CStaticSingleton*>(ms_instance) == this)
      ms_instance = nullptr;
  }

 private:
  CStaticSingleton(const CStaticSingleton&) = delete;
  CStaticSingleton& operator=(const CStaticSingleton&) = delete;

  static inline T* ms_instance = nullptr;
};

}  // namespace vemo
