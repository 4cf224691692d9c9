/*
 * Wraps SDL's mutex calls, with the handle kept as void* so that the header needs no SDL include.
 */
#include "vemo/threads/mutex.h"

#include <SDL.h>
#include <SDL_thread.h>

namespace vemo {

CMutex* CMutex::Create() {
  SDL_mutex* made = SDL_CreateMutex();
  // The caller owns the new object and must delete it.
  return made != nullptr ? new CMutex(made) : nullptr;
}

CMutex::~CMutex() { SDL_DestroyMutex(static_cast<SDL_mutex*>(mySdlMutex)); }

bool CMutex::Lock() { return SDL_mutexP(static_cast<SDL_mutex*>(mySdlMutex)) == 0; }

bool CMutex::Unlock() { return SDL_mutexV(static_cast<SDL_mutex*>(mySdlMutex)) == 0; }

}  // namespace vemo
