// Command libraries and the command factory that keeps them.
#include "vemo/tasks/cmdlib.h"

#include <gtest/gtest.h>

#include "recordingcommand.h"
#include "vemo/tasks/commandfactory.h"
#include "vemo/tasks/console.h"

namespace vemo::testing {
namespace {

class CmdLib : public ::testing::Test {
 protected:
  // The fixture owns the commands; libraries and the console get only their addresses. Members are
  // destroyed in reverse order, so record outlives the commands that write to it.
  CCallRecord record;
  CRecordingCommand a{&record, "A", "a"};
  CRecordingCommand b{&record, "B", "b"};
  CRecordingCommand c{&record, "C", "c"};
  CConsole console;
};

TEST_F(CmdLib, CommandAddedAfterAttachingArrivesOnlyWithTheNextAttach) {
  CCmdLib library("mine");
  library.AddCommand("A", &a);
  library.AddCommand("B", &b);
  library.Attach(&console);
  library.AddCommand("C", &c);
  EXPECT_EQ(console.GetCommand("A"), &a);
  EXPECT_EQ(console.GetCommand("B"), &b);
  EXPECT_EQ(console.GetCommand("C"), nullptr);
  // Attach hands over what the library holds at the moment of the call, so C needs this second
  // call to arrive.
  library.Attach(&console);
  EXPECT_EQ(console.GetCommand("C"), &c);
}

TEST_F(CmdLib, AttachingTwiceKeepsTheConsoleOnce) {
  CCmdLib library;
  EXPECT_EQ(library.GetName(), "unknown");
  library.AddCommand("a", &a);
  library.Attach(&console);
  library.Attach(&console);
  EXPECT_EQ(console.GetCommands().size(), 1u);
  library.Detach(&console);
  // One Detach undoes both Attach calls; a console listed twice could still count as attached
  // here.
  EXPECT_FALSE(library.IsAttached(&console));
  EXPECT_TRUE(console.GetCommands().empty());
}

TEST_F(CmdLib, DetachingAConsoleNeverAttachedLeavesItsCommands) {
  CCmdLib library("mine");
  library.AddCommand("A", &a);
  // The console holds b under a name the library also has, so a Detach that skipped the attachment
  // check would remove it.
  console.AddCommand("A", &b);
  library.Detach(&console);
  EXPECT_EQ(console.GetCommand("A"), &b);
}

TEST_F(CmdLib, DetachRemovesByNameWhoeverPlacedTheCommand) {
  CCmdLib library("mine");
  library.AddCommand("A", &a);
  library.Attach(&console);
  // The console folds "a" to "A", so b replaces a there, and Detach then removes a command the
  // library never held.
  console.AddCommand("a", &b);
  library.Detach(&console);
  EXPECT_EQ(console.GetCommand("A"), nullptr);
}

TEST_F(CmdLib, FirstCommandUnderANameStays) {
  CCmdLib library("mine");
  library.AddCommand("A", &a);
  // The library keeps the earlier entry, unlike the console, where a later command replaces it.
  library.AddCommand("A", &b);
  library.Attach(&console);
  EXPECT_EQ(console.GetCommand("A"), &a);
}

TEST_F(CmdLib, FactoryMakesLibrariesOnTheirFirstCommandAndAttachesThemByName) {
  CCommandFactory factory;
  // Attaching an unknown name must not make an empty library as a side effect.
  factory.AttachLibrary("nothing", &console);
  EXPECT_EQ(factory.GetLibrary("nothing"), nullptr);
  EXPECT_TRUE(console.GetCommands().empty());

  factory.AddCommand("one", "A", &a);
  factory.AddCommand("two", "B", &b);
  ASSERT_NE(factory.GetLibrary("one"), nullptr);
  EXPECT_EQ(factory.GetLibrary("one")->GetName(), "one");
  factory.AttachLibrary("one", &console);
  factory.AttachLibrary("two", &console);
  EXPECT_EQ(console.GetCommands().size(), 2u);
  factory.DetachConsole(&console);
  EXPECT_TRUE(console.GetCommands().empty());
}

}  // namespace
}  // namespace vemo::testing
