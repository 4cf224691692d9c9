// The engine's basic command library: "quit", "load", "taskload",
// "starttask", "pausetask", "resumetask", "stoptask", "not" and
// "setfocuslose", entered in the command factory's library "basic" (names in
// lower case; consoles fold them, so StartTask and STARTTASK work alike).
//
// RegisterBasicCommands fills the library once per process; later calls add
// nothing. The application factory calls it when it makes the shared console,
// just before attaching "basic" to it. The command objects live until the
// process ends.
#pragma once

namespace vemo {

void RegisterBasicCommands();

}  // namespace vemo
