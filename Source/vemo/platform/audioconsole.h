// CTaskAudioSDLMixer::CAudioConsoleImpl: the audio task's own console and its
// eleven commands (AddToPlaylist, PlayMusic, PlayMusicFadeIn, StopMusic,
// StopMusicFadeOut, ToggleMusic, SetMusicVolume, PreloadMusic, PlayEffect,
// PreloadEffect, SetEffectVolume). Each command checks the type of its first
// argument (PlayMusicFadeIn also its second), writes a warning line when it is
// missing or wrong, and otherwise calls the task's operation of the same name.
// File names go on exactly as written; every command answers the empty text.
// Made by the task's Init, deleted by its Exit or destructor; the task
// outlives it.
#pragma once

#include <string>

#include "vemo/platform/audiotask.h"
#include "vemo/tasks/console.h"
#include "vemo/tasks/consolecommand.h"

namespace vemo {

class CTaskAudioSDLMixer::CAudioConsoleImpl {
 public:
  // A command of the audio task: holds the task it drives.
  class CAudioCmd : public CConsoleCommand {
   public:
    explicit CAudioCmd(CTaskAudioSDLMixer* task) : myTask(task) {}

   protected:
    CTaskAudioSDLMixer* myTask;
  };

  // The eleven commands share one shape: the two entry points of a command.
#define VEMO_AUDIO_COMMAND(ClassName)                                       \
  class ClassName : public CAudioCmd {                                      \
   public:                                                                  \
    using CAudioCmd::CAudioCmd;                                             \
    std::string Execute() override;                                         \
    std::string ExecuteWithParameters(CParameterList* parameters) override; \
  };
  VEMO_AUDIO_COMMAND(CAddToPlaylistCmd)
  VEMO_AUDIO_COMMAND(CPlayMusicCmd)
  VEMO_AUDIO_COMMAND(CPlayMusicFadeInCmd)
  VEMO_AUDIO_COMMAND(CStopMusicCmd)
  VEMO_AUDIO_COMMAND(CStopMusicFadeOutCmd)
  VEMO_AUDIO_COMMAND(CToggleMusicCmd)
  VEMO_AUDIO_COMMAND(CSetMusicVolumeCmd)
  VEMO_AUDIO_COMMAND(CPreloadMusicCmd)
  VEMO_AUDIO_COMMAND(CPlayEffectCmd)
  VEMO_AUDIO_COMMAND(CPreloadEffectCmd)
  VEMO_AUDIO_COMMAND(CSetEffectVolumeCmd)
#undef VEMO_AUDIO_COMMAND

  explicit CAudioConsoleImpl(CTaskAudioSDLMixer* task);

  CConsole& GetConsole() {
    return myConsole;
  }

 private:
  CAudioConsoleImpl(const CAudioConsoleImpl&) = delete;
  CAudioConsoleImpl& operator=(const CAudioConsoleImpl&) = delete;

  CConsole myConsole;
  CAddToPlaylistCmd myAddToPlaylist;
  CPlayMusicCmd myPlayMusic;
  CPlayMusicFadeInCmd myPlayMusicFadeIn;
  CStopMusicCmd myStopMusic;
  CStopMusicFadeOutCmd myStopMusicFadeOut;
  CToggleMusicCmd myToggleMusic;
  CSetMusicVolumeCmd mySetMusicVolume;
  CPreloadMusicCmd myPreloadMusic;
  CPlayEffectCmd myPlayEffect;
  CPreloadEffectCmd myPreloadEffect;
  CSetEffectVolumeCmd mySetEffectVolume;
};

}  // namespace vemo
