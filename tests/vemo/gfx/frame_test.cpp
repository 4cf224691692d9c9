/*
 * Checks what frames report and do, whether read from XML or built by hand: their type, their
 * duration, and their effect on a sprite when applied. Sound frames are observed through the task
 * system: a probe task running under the name "Audio" appends the console lines it receives to one
 * shared list, which the tests then read. The fixture starts the probe on first use and empties
 * the list before a test body runs, so counts start from zero. Other cases take an animation
 * through XML text and back, and ask the frame factory for its registered makers.
 */
#include "vemo/gfx/frame.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "animationtesting.h"
#include "vemo/gfx/animation.h"
#include "vemo/gfx/framerect.h"
#include "vemo/gfx/framesound.h"
#include "vemo/tasks/kernel.h"
#include "vemo/tasks/task.h"
#include "vemo/tasks/taskfactory.h"
#include "vemo/xml/xmlfile.h"
#include "vemo/xml/xmlnode.h"
#include "vemo/xml/xmlserializer.h"

using vemo::CFrameRect;
using vemo::CFrameSound;
using vemo::CRect;
using vemo::IFrame;

namespace {

// What the task named "Audio" received through the shared console.
std::vector<std::string>& AudioLines() {
  // Function-local, so it is built on first use and shared by the probe and the tests until the
  // program ends.
  static std::vector<std::string> lines;
  return lines;
}

// Returning true reports the line as handled. The line is stored as it arrives, so tests see
// exactly what the console passed on.
class CAudioProbe : public vemo::CTask {
 public:
  void Update() override {}
  bool ExecuteCommand(const std::string& line) override {
    AudioLines().push_back(line);
    return true;
  }
};

// Starts the probe under the name "Audio" once per test program.
void StartAudioProbe() {
  // The lambda runs only on the first call; later calls reuse its result, so the maker and the
  // task are not added twice.
  static const bool started = [] {
    vemo::CTaskFactory* tasks = vemo::CTaskFactory::GetSingletonPtr();
    tasks->AddMaker("sound_probe", vemo::CTaskPlugFactory::NewMaker<CAudioProbe>());
    return tasks->StartTask("sound_probe", "Audio", 10, nullptr);
  }();
  // A failed start is remembered and fails here again for later tests. Being fatal inside SetUp,
  // it also keeps the test body from running.
  ASSERT_TRUE(started);
  AudioLines().clear();
}

class FrameTest : public ::testing::Test, public vemo_test::CAnimationFixture {
 protected:
  void SetUp() override { StartAudioProbe(); }

  // The XML tree is deleted before the frame is returned, so a frame must not keep pointers into
  // it. The result is null when no frame could be made.
  static std::unique_ptr<IFrame> Read(const std::string& xml) {
    vemo::CXmlNode* root = vemo::XmlParseStringToTree(xml);
    IFrame* frame = vemo::ReadFrameElement(root);
    vemo::CXmlNode::DeleteNode(root);
    return std::unique_ptr<IFrame>(frame);
  }
};

TEST_F(FrameTest, RectangleFrameShowsItsRectangleAndIsOverAfterItsLength) {
  auto frame = Read(
      "<Frame type=\"frame_rect\"><Rect x=\"0\" y=\"32\" w=\"32\" h=\"32\"/>"
      "<FrameLength>100</FrameLength></Frame>");
  ASSERT_TRUE(frame != nullptr);
  EXPECT_EQ(frame->GetType(), IFrame::kFrameRect);
  EXPECT_EQ(frame->GetDuration(), 100u);
  vemo::CSprite sprite(Load("sheet.png"));
  // The end is inclusive: at 99 of 100 the frame is still running, at 100 it is over. The early
  // call has already set the rectangle.
  EXPECT_FALSE(frame->Apply(&sprite, 99));
  EXPECT_EQ(sprite.GetImageRect(), CRect<int>(0, 32, 32, 32));
  EXPECT_TRUE(frame->Apply(&sprite, 100));
}

TEST_F(FrameTest, FrameKindComesFromTheTypeAttribute) {
  struct Case {
    const char* xml;
    bool made;
    IFrame::frame_type type;
  };
  // An unknown type, or a known one in the wrong case, falls back to a rectangle frame; a missing
  // type attribute gives no frame at all. The type given in that last case is only a filler and is
  // not compared.
  const Case cases[] = {
      {"<Frame type=\"frame_rect\"/>", true, IFrame::kFrameRect},
      {"<Frame type=\"frame_sound\" sound_file=\"a.wav\"/>", true, IFrame::kFrameSound},
      {"<Frame type=\"frame_wobble\"/>", true, IFrame::kFrameRect},
      {"<Frame type=\"Frame_Sound\"/>", true, IFrame::kFrameRect},
      {"<Frame><Rect x=\"1\"/></Frame>", false, IFrame::kFrameRect},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xml);
    auto frame = Read(c.xml);
    ASSERT_EQ(frame != nullptr, c.made);
    if (frame) {
      EXPECT_EQ(frame->GetType(), c.type);
    }
  }
}

// A sound frame needs no sprite, lasts 0 and is over at once. The received line is searched for
// the call instead of compared whole, so the check does not depend on whether the "Audio::" prefix
// is still there.
TEST_F(FrameTest, SoundFrameSendsOneLineToTheAudioTask) {
  EXPECT_EQ(CFrameSound::MakeCommandLine("data/sfx/menu_click.wav"),
            "Audio::PlayEffect( \"data/sfx/menu_click.wav\" );");
  auto frame = Read("<Frame type=\"frame_sound\" sound_file=\"data/sfx/menu_click.wav\"/>");
  ASSERT_TRUE(frame != nullptr);
  EXPECT_EQ(frame->GetDuration(), 0u);
  EXPECT_TRUE(frame->Apply(nullptr, 0));
  ASSERT_EQ(AudioLines().size(), 1u);
  EXPECT_NE(AudioLines()[0].find("PlayEffect( \"data/sfx/menu_click.wav\" )"), std::string::npos)
      << AudioLines()[0];

  // Without a sound file the frame still ends normally but sends nothing, so the count stays at 1.
  auto silent = Read("<Frame type=\"frame_sound\"/>");
  EXPECT_TRUE(silent->Apply(nullptr, 0));
  EXPECT_EQ(AudioLines().size(), 1u);
}

TEST_F(FrameTest, SoundFileThatCouldBreakOutOfTheConsoleLineIsRefused) {
  // A double quote would end the quoted argument early, and control characters have no place in a
  // one-line command. The hex escape ends at the dot, which is no hex digit, so that name holds
  // the single character 0x7F.
  const std::string names[] = {"a.wav\" ); quit(); //", std::string("a\nb.wav"), "tab\t.wav",
                               std::string("del\x7f.wav")};
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    log.lines.clear();
    CFrameSound frame;
    frame.SetSoundFile(name);
    // A refused name still reports the frame as over, so an animation would not get stuck on it.
    EXPECT_TRUE(frame.Apply(nullptr, 0));
    EXPECT_TRUE(AudioLines().empty());
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].second, 3) << "an error line";
  }
  // Spaces, ampersands and single quotes are allowed. The count is exactly 1 because the refused
  // names above added nothing.
  CFrameSound plain;
  plain.SetSoundFile("data/sfx/with space & 'quote'.wav");
  plain.Apply(nullptr, 0);
  EXPECT_EQ(AudioLines().size(), 1u);
}

// The wrapped frame decides the timing: the outer 500 gives way to the sound's 0. The outer
// rectangle still reaches the sprite, and applying twice at time 0 sends two lines, since repeats
// are not suppressed.
TEST_F(FrameTest, RectangleWrappingASoundLastsNothingAndPlaysAtEveryApplication) {
  auto frame = Read(
      "<Frame type=\"frame_rect\"><Rect x=\"128\" y=\"0\" w=\"64\" "
      "h=\"64\"/><FrameLength>500</FrameLength>"
      "<Wrapped type=\"frame_sound\" sound_file=\"click.wav\"/></Frame>");
  ASSERT_TRUE(frame != nullptr);
  EXPECT_EQ(frame->GetDuration(), 0u);
  EXPECT_EQ(frame->GetFrameLength(), 0u);
  vemo::CSprite sprite(Load("sheet.png"));
  EXPECT_TRUE(frame->Apply(&sprite, 0));
  EXPECT_TRUE(frame->Apply(&sprite, 0));
  EXPECT_EQ(sprite.GetImageRect(), CRect<int>(128, 0, 64, 64));
  EXPECT_EQ(AudioLines().size(), 2u);
}

// The inner length replaces the outer one and is not added to it: 40, not 500 or 540.
TEST_F(FrameTest, NestedRectanglesLeaveTheInnerRectangleAndTiming) {
  auto frame = Read(
      "<Frame type=\"frame_rect\"><Rect x=\"1\" y=\"1\" w=\"5\" "
      "h=\"5\"/><FrameLength>500</FrameLength>"
      "<Wrapped type=\"frame_rect\"><Rect x=\"2\" y=\"2\" w=\"6\" "
      "h=\"6\"/><FrameLength>40</FrameLength>"
      "</Wrapped></Frame>");
  vemo::CSprite sprite(Load("sheet.png"));
  EXPECT_EQ(frame->GetDuration(), 40u);
  EXPECT_TRUE(frame->Apply(&sprite, 40));
  EXPECT_EQ(sprite.GetImageRect(), CRect<int>(2, 2, 6, 6));
}

TEST_F(FrameTest, AnimationWritesAndReadsBackItsFramesAndLoopsByDefault) {
  // Looping is off here because on is the default; a reader that ignored the stored value would
  // then be noticed.
  vemo::CAnimation animation("hop", false);
  animation.AddFrame(new CFrameRect(120, CRect<int>(0, 32, 32, 32)));
  auto* sound = new CFrameSound;
  sound->SetSoundFile("data/sfx/menu_click.wav");
  animation.AddFrame(sound);

  vemo::CXmlNode* root = vemo::CXmlNode::CreateNode();
  root->SetName("Animation");
  vemo::CXmlSerializer writer(vemo::CXmlSerializer::kWrite, root);
  animation.Serialize(&writer);
  // Going through text, not reusing the tree, puts the printer and the parser under test as well.
  const std::string text = vemo::XmlTreeToString(root, true);
  vemo::CXmlNode::DeleteNode(root);

  vemo::CXmlNode* read = vemo::XmlParseStringToTree(text);
  vemo::CAnimation copy;
  vemo::CXmlSerializer reader(vemo::CXmlSerializer::kRead, read);
  copy.Serialize(&reader);
  vemo::CXmlNode::DeleteNode(read);
  EXPECT_EQ(copy.GetName(), "hop");
  EXPECT_FALSE(copy.GetLoop());
  ASSERT_EQ(copy.GetFrameCount(), 2) << text;
  // The casts show that both frame kinds and their order survived the trip.
  auto* rect = dynamic_cast<CFrameRect*>(copy.GetFrame(0));
  ASSERT_TRUE(rect != nullptr);
  EXPECT_EQ(rect->GetRect(), CRect<int>(0, 32, 32, 32));
  EXPECT_EQ(rect->GetFrameLength(), 120u);
  auto* readSound = dynamic_cast<CFrameSound*>(copy.GetFrame(1));
  ASSERT_TRUE(readSound != nullptr);
  EXPECT_EQ(readSound->GetSoundFile(), "data/sfx/menu_click.wav");

  vemo::CXmlNode* plain = vemo::XmlParseStringToTree("<Animation name=\"x\"/>");
  vemo::CAnimation looping;
  vemo::CXmlSerializer plainReader(vemo::CXmlSerializer::kRead, plain);
  looping.Serialize(&plainReader);
  vemo::CXmlNode::DeleteNode(plain);
  EXPECT_TRUE(looping.GetLoop());
}

// Nothing in this test registers a maker, so the factory must already know both types when it
// starts.
TEST_F(FrameTest, MakersAreRegisteredBeforeMain) {
  std::unique_ptr<IFrame> rect(
      vemo::CFrameFactory::GetSingletonPtr()->CreateObject(IFrame::kFrameRect));
  std::unique_ptr<IFrame> sound(
      vemo::CFrameFactory::GetSingletonPtr()->CreateObject(IFrame::kFrameSound));
  ASSERT_TRUE(rect != nullptr);
  ASSERT_TRUE(sound != nullptr);
  EXPECT_EQ(sound->GetType(), IFrame::kFrameSound);
}

}  // namespace
