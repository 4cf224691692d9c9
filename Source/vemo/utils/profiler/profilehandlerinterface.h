// IProfileHandler: what profiling scopes report to while one is installed
// (SetProfileHandler). Enter opens an entry and returns a handle that the
// matching Leave gets back; scopes close in the reverse order of opening.
#pragma once

#include <cstdint>
#include <string>

namespace vemo {

class IProfileHandler {
 public:
  using EntryHandle = void*;

  virtual ~IProfileHandler() = default;
  // `extra` is the scope's number as text, or empty.
  virtual EntryHandle Enter(const std::string& contextText, std::int32_t contextNumber,
                            const std::string& name, const std::string& extra) = 0;
  virtual void Leave(EntryHandle handle, std::int32_t number,
                     std::uint32_t elapsedMilliseconds) = 0;
};

}  // namespace vemo
