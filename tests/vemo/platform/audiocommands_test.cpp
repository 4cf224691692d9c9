// The audio task's eleven console commands: what each does with valid
// arguments, and the exact warning each writes without parentheses or with a
// missing or wrong argument; and the "sdl_mixer" library that makes the task
// reachable by its name.
#include <gtest/gtest.h>

#include <string>

#include "audiotestsupport.h"
#include "vemo/tasks/kernel.h"
#include "vemo/tasks/taskfactory.h"
#include "vemo/tasks/tasklibrary.h"

namespace vemo::testing {
namespace {

// Drives the audio task through text command lines and compares two records after each line: the
// calls journalled by the fake mixer and the warnings caught by the log recorder. The table of
// cases runs in order against a single started task, so the calls a row expects depend on what
// earlier rows loaded, played or paused. Two further tests look at the stored playlist and at a
// task made by the factory instead of the one the fixture holds.
struct SCommandCase {
  const char* line;
  const char* calls;    // the mixer calls it makes
  const char* warning;  // the warning lines it writes
};

TEST_F(AudioTaskFixture, CommandsCheckTheirArgumentsAndWriteTheirExactWarnings) {
  // Row order matters: the b.ogg row frees a.ogg because the row before loaded it, and ToggleMusic
  // resumes because ToggleMusic(1, 2) had just paused. A wrong fade time still starts the music,
  // with 1000 ms, while a wrong file name starts nothing. 1500.9 is cut to 1500, and a volume is
  // scaled by 128 and cut, so 0.3 gives 38.4 and then 38. The surplus arguments of ToggleMusic and
  // playeffect are ignored without a warning.
  const SCommandCase kCases[] = {
      {"AddToPlaylist", "", "AddToPlaylist -command requires atleast one parameter\n"},
      {"AddToPlaylist(1)", "",
       "AddToPlaylist -command the 1st parameter is of wrong type, should be string\n"},
      {"PlayMusic", "", "PlayMusic -command requires atleast one parameter\n"},
      {"PlayMusic()", "",
       "PlayMusic -command the 1st parameter is of wrong type, should be string\n"},
      {"PlayMusic(3)", "",
       "PlayMusic -command the 1st parameter is of wrong type, should be string\n"},
      {"PlayMusicFadeIn", "", "PlayMusicFadeIn -command requires atleast one parameter\n"},
      {"PlayMusicFadeIn(5, 5)", "",
       "PlayMusicFadeIn -command the 1st parameter is of wrong type, should be string\n"},
      {"PlayMusicFadeIn(\"a.ogg\")", "FadeInMusicPos(a.ogg,0,1000,0)",
       "PlayMusicFadeIn -command the 2nd parameter is of wrong type, should be a number\n"},
      {"PlayMusicFadeIn(\"b.ogg\", \"x\")", "FadeInMusicPos(b.ogg,0,1000,0) FreeMusic(a.ogg)",
       "PlayMusicFadeIn -command the 2nd parameter is of wrong type, should be a number\n"},
      {"PlayMusicFadeIn(\"a.ogg\", 1500.9)", "FadeInMusicPos(a.ogg,0,1500,0) FreeMusic(b.ogg)", ""},
      {"StopMusic()", "HaltMusic", "StopMusic -command, no parameters needed\n"},
      {"PlayMusic(\"a.ogg\")", "PlayMusic(a.ogg,0)", ""},
      {"StopMusic", "HaltMusic", ""},
      {"StopMusicFadeOut", "", "StopMusicFadeOut -command requires atleast one parameter\n"},
      {"StopMusicFadeOut(\"1000\")", "",
       "StopMusicFadeOut -command the 1st parameter is of wrong type, should be number\n"},
      {"PlayMusic(\"a.ogg\")", "PlayMusic(a.ogg,0)", ""},
      {"ToggleMusic(1, 2)", "PauseMusic", ""},
      {"ToggleMusic", "ResumeMusic", ""},
      {"StopMusicFadeOut(700)", "FadeOutMusic(700)", ""},
      {"SetMusicVolume", "", "SetMusicVolume -command requires at least one parameter\n"},
      {"SetMusicVolume(\"0.5\")", "", "SetMusicVolume -command requires at least one parameter\n"},
      {"SetMusicVolume(0.5)", "VolumeMusic(64)", ""},
      {"SetEffectVolume", "", "SetEffectVolume -command requires at least one parameter\n"},
      {"SetEffectVolume()", "", "SetEffectVolume -command requires at least one parameter\n"},
      {"SetEffectVolume(0.3)", "Volume(-1,38)", ""},
      {"PreloadMusic", "", "PreloadMusic -command requires atleast one parameter\n"},
      {"PreloadMusic(2)", "",
       "PreloadMusic -command the 1st parameter is of wrong type, should be string\n"},
      {"PlayEffect", "", "PlayEffect -command requires atleast one parameter\n"},
      {"PlayEffect(1)", "",
       "PlayEffect -command the 1st parameter is of wrong type, should be string\n"},
      {"playeffect(\"data/sfx/menu_click.wav\", 9)",
       "PlayChannelTimed(-1,data/sfx/menu_click.wav,0,-1)", ""},
      {"PreloadEffect", "", "PreloadEffect -command requires atleast one parameter\n"},
      {"PreloadEffect()", "",
       "PreloadEffect -command the 1st parameter is of wrong type, should be string\n"},
  };
  Start();
  for (const SCommandCase& c : kCases) {
    SCOPED_TRACE(c.line);
    // Run empties the mixer journal itself, but log lines pile up until cleared; without this a
    // row would also see the warnings of the rows before it.
    log.lines.clear();
    EXPECT_EQ(Run(c.line), c.calls);
    EXPECT_EQ(Warnings(), c.warning);
  }
  // The players keep the fraction they were given, not the scaled 64 and 38 that went to the
  // mixer.
  EXPECT_FLOAT_EQ(task.GetMusicPlayer()->myVolume, 0.5f);
  EXPECT_FLOAT_EQ(task.GetEffectPlayer()->myVolume, 0.3f);
}

TEST_F(AudioTaskFixture, PlaylistAndPreloadCommandsTakeTheirFileAsWritten) {
  Start();
  // Both commands sit on one line, split at the semicolon, and naming the same file twice queues
  // it twice.
  Run("AddToPlaylist(\"x.ogg\"); AddToPlaylist(\"x.ogg\")");
  Run("PreloadMusic(\"Music/Theme.ogg\"); PreloadEffect(\"fx.wav\")");
  const auto& playlist = task.GetMusicPlayer()->myPlaylist;
  EXPECT_EQ(std::vector<std::string>(playlist.begin(), playlist.end()),
            (std::vector<std::string>{"x.ogg", "x.ogg"}));
  // The two preloads account for both loads, so adding a file to the playlist does not load it.
  EXPECT_EQ(mixer.loads, 2);
  EXPECT_EQ(Warnings(), "");
}

// The fixture's own task stays unstarted here, so TearDown does not call Exit and the test has to
// end the factory's task itself.
TEST_F(AudioTaskFixture, SdlMixerLibraryStartsTheTaskThatNamedLinesReach) {
  LoadTaskLibrary("sdl_mixer");
  CTaskFactory* factory = CTaskFactory::GetSingletonPtr();
  ASSERT_TRUE(factory->HasMaker("audio"));
  mixer.Take();

  CParameterList values;
  values.PushNumber(44100);
  ASSERT_TRUE(factory->StartTask("audio", "Audio", 10, &values));
  // The device was already opened inside StartTask, so the list can be emptied before the task is
  // used.
  values.DeleteAll();
  // Only the frequency was given; format, channels and chunk size keep their defaults.
  EXPECT_TRUE(Contains(mixer.Take(), "OpenAudio(44100,32784,2,2048)"));
  CTask* audio = factory->GetTask("Audio");
  ASSERT_NE(audio, nullptr);
  EXPECT_TRUE(audio->PauseOnFocusLoss());

  // The line is routed by the task's name "Audio", not by the maker's name "audio".
  EXPECT_TRUE(factory->ExecuteInNamespace("Audio", "PlayEffect(\"data/sfx/menu_click.wav\")"));
  EXPECT_EQ(mixer.Take(), "PlayChannelTimed(-1,data/sfx/menu_click.wav,0,-1)");

  factory->StopTask("Audio");
  // The tear-down calls are in the journal before CleanDeadTasks runs, so StopTask itself shuts
  // the mixer down.
  EXPECT_TRUE(Contains(mixer.Take(), "FreeChunk(data/sfx/menu_click.wav) CloseAudio QuitAudio"));
  factory->CleanDeadTasks();
  delete CKernel::GetSingletonPtr();
}

}  // namespace
}  // namespace vemo::testing
