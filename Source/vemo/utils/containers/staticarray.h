// CStaticArray<T, N>: a fixed array of N values of T that never allocates,
// with its capacity kept beside the values. Clear sets every value to zero
// (T()). CStaticArrayWithPush<T, N> adds a push index for use as a stack or
// ring; its Clear also puts the index back to 0.
//
// What a caller must know: the array owns its values, not what they point to
// (an array of pointers deletes nothing); At does no range check, Get and Set
// ignore an index outside 0..N-1 (Get then gives T()). Main thread only.
#pragma once

namespace vemo {

template <class T, int N>
class CStaticArray {
 public:
  static_assert(N > 0, "a static array holds at least one value");

  CStaticArray() { Clear(); }
  virtual ~CStaticArray() = default;

  virtual void Clear() {
    for (int i = 0; i < N; ++i) m_values[i] = T();
  }

  int GetCapacity() const { return m_capacity; }

  T& At(int index) { return m_values[index]; }
  const T& At(int index) const { return m_values[index]; }
  T& operator[](int index) { return m_values[index]; }
  const T& operator[](int index) const { return m_values[index]; }

  T Get(int index) const { return index >= 0 && index < N ? m_values[index] : T(); }
  void Set(int index, const T& value) {
    if (index >= 0 && index < N) m_values[index] = value;
  }

 protected:
  int m_capacity = N;
  T m_values[N];
};

template <class T, int N>
class CStaticArrayWithPush : public CStaticArray<T, N> {
 public:
  CStaticArrayWithPush() = default;

  void Clear() override {
    CStaticArray<T, N>::Clear();
    m_pushIndex = 0;
  }

  int GetPushIndex() const { return m_pushIndex; }
  // Kept within 0..N-1 by wrapping.
  void SetPushIndex(int index) { m_pushIndex = ((index % N) + N) % N; }

 private:
  int m_pushIndex = 0;
};

}  // namespace vemo
