/*
 * Forwards reads and the close to the implementation that opened the file, and does nothing once
 * that implementation is released.
 */
#include "vemo/io/inputstream.h"

#include <utility>

namespace vemo {

namespace {

// A handle with a holder cell that holds null, the form of "no file".
CSmartPtr<IAbstractObject> NullHandle() {
  return CSmartPtr<IAbstractObject>(static_cast<IAbstractObject*>(nullptr));
}

}  // namespace

CInputStream::CInputStream() : m_handle(NullHandle()) {}

CInputStream::CInputStream(const CInputStream& other)
    : m_implementation(other.m_implementation), m_handle(other.m_handle) {}

CInputStream& CInputStream::operator=(const CInputStream& other) {
  m_implementation = other.m_implementation;
  m_handle = other.m_handle;
  return *this;
}

CInputStream::~CInputStream() {
  Close();
}

void CInputStream::Read(char* buffer, int count, int extra) {
  if (!IsValid()) return;
  m_implementation->Read(m_handle, buffer, count, extra);
}

void CInputStream::Close() {
  // Lets the destructor run after an explicit Close without closing the handle a second time.
  if (!IsValid()) return;
  m_implementation->Close(m_handle);
  // Released after the call above, which still needs it; from here on IsValid is false and Read
  // returns at once.
  m_implementation.Release();
  if (m_handle.Get() != nullptr) m_handle = NullHandle();
}

bool CInputStream::IsValid() const {
  return m_implementation.Get() != nullptr;
}

}  // namespace vemo
