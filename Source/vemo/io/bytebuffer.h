// CByteBuffer: an owned byte array and its size, as ReadFileToBuffer fills it
// and the digest reads it. The buffer frees its data itself; it can be moved
// but not copied, so that one array never has two owners.
#pragma once

namespace vemo {

class CByteBuffer {
 public:
  CByteBuffer() = default;
  ~CByteBuffer() { Release(); }
  CByteBuffer(CByteBuffer&& other) noexcept : data(other.data), size(other.size) {
    other.data = nullptr;
    other.size = 0;
  }
  CByteBuffer& operator=(CByteBuffer&& other) noexcept {
    if (this != &other) {
      Release();
      data = other.data;
      size = other.size;
      other.data = nullptr;
      other.size = 0;
    }
    return *this;
  }
  CByteBuffer(const CByteBuffer&) = delete;
  CByteBuffer& operator=(const CByteBuffer&) = delete;

  // Frees the data and returns to no data and size 0.
  void Release() {
    delete[] data;
    data = nullptr;
    size = 0;
  }
  // Replaces the contents with a zero-filled array of `count` bytes.
  void Allocate(int count) {
    Release();
    data = new unsigned char[count > 0 ? count : 0]();
    size = count > 0 ? count : 0;
  }

  unsigned char* data = nullptr;  // made with new[], owned
  int size = 0;
};

}  // namespace vemo
