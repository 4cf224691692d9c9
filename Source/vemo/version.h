// The engine's name and version as the log header and the about texts show
// them.
#pragma once

namespace vemo {

// "Vemo version 0.3.0"
const char* GetVersionText();

}  // namespace vemo
