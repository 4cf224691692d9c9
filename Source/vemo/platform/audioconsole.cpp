/*
 * Turns console commands into calls on the audio task. The constructor registers each command
 * object with the console; after that a command is entered through Execute when it has no
 * arguments and through ExecuteWithParameters when it has some. Arguments are checked by type
 * only, so ranges are left to the task. Problems go to the log as warnings, while the returned
 * text is empty on every path, so a caller cannot tell failure from success.
 */
#include "vemo/platform/audioconsole.h"

#include <ostream>

#include "vemo/tasks/parameterlist.h"
#include "vemo/utils/log/log.h"

namespace vemo {

namespace {

// Type codes handed to CParameterList::IsType as plain ints, so they must stay in step with the
// codes that class uses.
constexpr int kTextType = 1;
constexpr int kNumberType = 2;

// Logs the text and returns an empty answer, so a command can warn and leave in one statement.
// Where the result is dropped, as in StopMusic with arguments, the command carries on after the
// warning.
std::string Warn(const char* text) {
  CLog::GetSingletonPtr()->Warning() << text << std::endl;
  return "";
}

using Impl = CTaskAudioSDLMixer::CAudioConsoleImpl;

}  // namespace

CTaskAudioSDLMixer::CAudioConsoleImpl::CAudioConsoleImpl(CTaskAudioSDLMixer* task)
    : myAddToPlaylist(task),
      myPlayMusic(task),
      myPlayMusicFadeIn(task),
      myStopMusic(task),
      myStopMusicFadeOut(task),
      myToggleMusic(task),
      mySetMusicVolume(task),
      myPreloadMusic(task),
      myPlayEffect(task),
      myPreloadEffect(task),
      mySetEffectVolume(task) {
  // The console receives the addresses of this object's own members, so they hold only while it
  // lives. The warning texts below repeat the names by hand; renaming a command means changing
  // both.
  myConsole.AddCommand("AddToPlaylist", &myAddToPlaylist);
  myConsole.AddCommand("PlayMusic", &myPlayMusic);
  myConsole.AddCommand("PlayMusicFadeIn", &myPlayMusicFadeIn);
  myConsole.AddCommand("StopMusic", &myStopMusic);
  myConsole.AddCommand("StopMusicFadeOut", &myStopMusicFadeOut);
  myConsole.AddCommand("ToggleMusic", &myToggleMusic);
  myConsole.AddCommand("SetMusicVolume", &mySetMusicVolume);
  myConsole.AddCommand("PreloadMusic", &myPreloadMusic);
  myConsole.AddCommand("PlayEffect", &myPlayEffect);
  myConsole.AddCommand("PreloadEffect", &myPreloadEffect);
  myConsole.AddCommand("SetEffectVolume", &mySetEffectVolume);
}

std::string Impl::CAddToPlaylistCmd::Execute() {
  return Warn("AddToPlaylist -command requires atleast one parameter");
}

std::string Impl::CAddToPlaylistCmd::ExecuteWithParameters(CParameterList* parameters) {
  if (!parameters->IsType(0, kTextType))
    return Warn("AddToPlaylist -command the 1st parameter is of wrong type, should be string");
  myTask->AddToPlaylist(parameters->GetString(0));
  return "";
}

std::string Impl::CPlayMusicCmd::Execute() {
  return Warn("PlayMusic -command requires atleast one parameter");
}

std::string Impl::CPlayMusicCmd::ExecuteWithParameters(CParameterList* parameters) {
  if (!parameters->IsType(0, kTextType))
    return Warn("PlayMusic -command the 1st parameter is of wrong type, should be string");
  myTask->PlayMusic(parameters->GetString(0));
  return "";
}

std::string Impl::CPlayMusicFadeInCmd::Execute() {
  return Warn("PlayMusicFadeIn -command requires atleast one parameter");
}

std::string Impl::CPlayMusicFadeInCmd::ExecuteWithParameters(CParameterList* parameters) {
  if (!parameters->IsType(0, kTextType))
    return Warn("PlayMusicFadeIn -command the 1st parameter is of wrong type, should be string");
  // The fade length stays at 1000 ms when the second argument is missing or not a number. That
  // case warns but still plays, so a file name alone logs a warning and fades in over one second.
  int milliseconds = 1000;
  if (parameters->IsType(1, kNumberType)) {
    milliseconds = TruncateToInt(parameters->GetNumber(1));
  } else {
    Warn("PlayMusicFadeIn -command the 2nd parameter is of wrong type, should be a number");
  }
  myTask->PlayMusicFadeIn(parameters->GetString(0), milliseconds);
  return "";
}

std::string Impl::CStopMusicCmd::Execute() {
  myTask->StopMusic();
  return "";
}

std::string Impl::CStopMusicCmd::ExecuteWithParameters(CParameterList*) {
  // Extra arguments do not block the stop: the music stops just as in Execute.
  Warn("StopMusic -command, no parameters needed");
  myTask->StopMusic();
  return "";
}

std::string Impl::CStopMusicFadeOutCmd::Execute() {
  return Warn("StopMusicFadeOut -command requires atleast one parameter");
}

std::string Impl::CStopMusicFadeOutCmd::ExecuteWithParameters(CParameterList* parameters) {
  // Unlike the fade-in, there is no default length here: without a number the music keeps playing.
  if (!parameters->IsType(0, kNumberType))
    return Warn("StopMusicFadeOut -command the 1st parameter is of wrong type, should be number");
  myTask->StopMusicFadeOut(TruncateToInt(parameters->GetNumber(0)));
  return "";
}

std::string Impl::CToggleMusicCmd::Execute() {
  myTask->ToggleMusic();
  return "";
}

std::string Impl::CToggleMusicCmd::ExecuteWithParameters(CParameterList*) {
  // Arguments are ignored without a warning, unlike in StopMusic.
  return Execute();
}

std::string Impl::CSetMusicVolumeCmd::Execute() {
  return Warn("SetMusicVolume -command requires at least one parameter");
}

std::string Impl::CSetMusicVolumeCmd::ExecuteWithParameters(CParameterList* parameters) {
  // Execute serves as the shared rejection: a missing and a non-numeric argument both log its one
  // message and leave the volume unchanged.
  if (!parameters->IsType(0, kNumberType)) return Execute();
  myTask->SetMusicVolume(static_cast<float>(parameters->GetNumber(0)));
  return "";
}

std::string Impl::CPreloadMusicCmd::Execute() {
  return Warn("PreloadMusic -command requires atleast one parameter");
}

std::string Impl::CPreloadMusicCmd::ExecuteWithParameters(CParameterList* parameters) {
  if (!parameters->IsType(0, kTextType))
    return Warn("PreloadMusic -command the 1st parameter is of wrong type, should be string");
  myTask->PreloadMusic(parameters->GetString(0));
  return "";
}

std::string Impl::CPlayEffectCmd::Execute() {
  return Warn("PlayEffect -command requires atleast one parameter");
}

std::string Impl::CPlayEffectCmd::ExecuteWithParameters(CParameterList* parameters) {
  if (!parameters->IsType(0, kTextType))
    return Warn("PlayEffect -command the 1st parameter is of wrong type, should be string");
  myTask->PlayEffect(parameters->GetString(0));
  return "";
}

std::string Impl::CPreloadEffectCmd::Execute() {
  return Warn("PreloadEffect -command requires atleast one parameter");
}

std::string Impl::CPreloadEffectCmd::ExecuteWithParameters(CParameterList* parameters) {
  if (!parameters->IsType(0, kTextType))
    return Warn("PreloadEffect -command the 1st parameter is of wrong type, should be string");
  myTask->PreloadEffect(parameters->GetString(0));
  return "";
}

std::string Impl::CSetEffectVolumeCmd::Execute() {
  return Warn("SetEffectVolume -command requires at least one parameter");
}

std::string Impl::CSetEffectVolumeCmd::ExecuteWithParameters(CParameterList* parameters) {
  // A rejected argument never reaches the task and logs the same line as a call without arguments.
  if (!parameters->IsType(0, kNumberType)) return Execute();
  myTask->SetEffectVolume(static_cast<float>(parameters->GetNumber(0)));
  return "";
}

}  // namespace vemo
