/*
 * Forwards the audio seam to SDL and SDL_mixer and holds the process-wide choice of mixer.
 * GetAudioMixer picks between the installed mixer and the built-in one at each call, so a change
 * shows from the next call on. Handles are library pointers under an opaque type, cast on the way
 * out of the load operations and cast back on the way in.
 */
#include "vemo/platform/audiomixersdl.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <string>

namespace vemo {

namespace {

// Undoes the cast made in LoadMusic. Only a handle from this mixer points to a real Mix_Music; one
// from another mixer must not come here.
Mix_Music* ToMix(SAudioMusic* music) {
  return reinterpret_cast<Mix_Music*>(music);
}

Mix_Chunk* ToMix(SAudioChunk* chunk) {
  return reinterpret_cast<Mix_Chunk*>(chunk);
}

// For example, 1, 2 and 3 give "1.2.3".
std::string VersionText(int major, int minor, int patch) {
  return std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch);
}

IAudioMixer* ourInstalledMixer = nullptr;

}  // namespace

IAudioMixer* GetAudioMixer() {
  // Built on the first call, even when another mixer is installed, and kept until the process
  // exits, so its address stays valid between calls.
  static CAudioMixerSDL sdlMixer;
  return ourInstalledMixer != nullptr ? ourInstalledMixer : &sdlMixer;
}

void SetAudioMixer(IAudioMixer* mixer) {
  // Music and effect records free their handles through whichever mixer is installed at that
  // moment, so a swap while some are alive would hand them to the wrong one.
  ourInstalledMixer = mixer;
}

int CAudioMixerSDL::InitAudio() {
  return SDL_InitSubSystem(SDL_INIT_AUDIO);
}

void CAudioMixerSDL::QuitAudio() {
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::string CAudioMixerSDL::GetError() {
  const char* error = SDL_GetError();
  // A std::string must not be built from a null pointer.
  return error != nullptr ? error : "";
}

std::string CAudioMixerSDL::CompiledVersion() {
  return VersionText(MIX_MAJOR_VERSION, MIX_MINOR_VERSION, MIX_PATCHLEVEL);
}

std::string CAudioMixerSDL::LinkedVersion() {
  const SDL_version* linked = Mix_Linked_Version();
  if (linked == nullptr) return "";
  return VersionText(linked->major, linked->minor, linked->patch);
}

std::string CAudioMixerSDL::AudioDriverName() {
  char name[256] = {};
  if (SDL_AudioDriverName(name, sizeof(name)) == nullptr) return "";
  return name;
}

int CAudioMixerSDL::OpenAudio(int frequency, unsigned short format, int channels, int chunkSize) {
  return Mix_OpenAudio(frequency, format, channels, chunkSize);
}

int CAudioMixerSDL::QuerySpec(int* frequency, unsigned short* format, int* channels) {
  return Mix_QuerySpec(frequency, format, channels);
}

void CAudioMixerSDL::CloseAudio() {
  Mix_CloseAudio();
}

int CAudioMixerSDL::AllocateChannels(int count) {
  return Mix_AllocateChannels(count);
}

SAudioMusic* CAudioMixerSDL::LoadMusic(const std::string& file) {
  return reinterpret_cast<SAudioMusic*>(Mix_LoadMUS(file.c_str()));
}

void CAudioMixerSDL::FreeMusic(SAudioMusic* music) {
  Mix_FreeMusic(ToMix(music));
}

int CAudioMixerSDL::PlayMusic(SAudioMusic* music, int loops) {
  return Mix_PlayMusic(ToMix(music), loops);
}

int CAudioMixerSDL::FadeInMusicPos(SAudioMusic* music, int loops, int milliseconds,
                                   double position) {
  return Mix_FadeInMusicPos(ToMix(music), loops, milliseconds, position);
}

int CAudioMixerSDL::FadeOutMusic(int milliseconds) {
  return Mix_FadeOutMusic(milliseconds);
}

int CAudioMixerSDL::HaltMusic() {
  return Mix_HaltMusic();
}

void CAudioMixerSDL::PauseMusic() {
  Mix_PauseMusic();
}

void CAudioMixerSDL::ResumeMusic() {
  Mix_ResumeMusic();
}

int CAudioMixerSDL::VolumeMusic(int volume) {
  // SDL_mixer takes a negative volume as a question: it returns the current volume and changes
  // nothing.
  return Mix_VolumeMusic(volume);
}

int CAudioMixerSDL::PlayingMusic() {
  return Mix_PlayingMusic();
}

IAudioMixer::Fading CAudioMixerSDL::FadingMusic() {
  // Mapped by name rather than cast, so the seam's numbers need not match the library's;
  // MIX_NO_FADING lands in the default.
  switch (Mix_FadingMusic()) {
    case MIX_FADING_OUT:
      return FADING_OUT;
    case MIX_FADING_IN:
      return FADING_IN;
    default:
      return FADING_NONE;
  }
}

SAudioChunk* CAudioMixerSDL::LoadChunk(const std::string& file) {
  // The loader frees the stream (also a null one) when told to with 1.
  return reinterpret_cast<SAudioChunk*>(Mix_LoadWAV_RW(SDL_RWFromFile(file.c_str(), "rb"), 1));
}

void CAudioMixerSDL::FreeChunk(SAudioChunk* chunk) {
  Mix_FreeChunk(ToMix(chunk));
}

int CAudioMixerSDL::PlayChannelTimed(int channel, SAudioChunk* chunk, int loops, int ticks) {
  return Mix_PlayChannelTimed(channel, ToMix(chunk), loops, ticks);
}

int CAudioMixerSDL::Playing(int channel) {
  return Mix_Playing(channel);
}

void CAudioMixerSDL::Pause(int channel) {
  Mix_Pause(channel);
}

void CAudioMixerSDL::Resume(int channel) {
  Mix_Resume(channel);
}

int CAudioMixerSDL::Volume(int channel, int volume) {
  return Mix_Volume(channel, volume);
}

int CAudioMixerSDL::HaltChannel(int channel) {
  // Channel -1 halts all channels.
  return Mix_HaltChannel(channel);
}

}  // namespace vemo
