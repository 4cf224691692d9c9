// The console as a store of commands and variables, its script files, and its
// line language run against recording commands.
#include "vemo/tasks/console.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <memory>
#include <string>
#include <vector>

#include "recordingcommand.h"
#include "vemo/io/temphome.h"
#include "vemo/tasks/varref.h"
#include "vemo/tasks/varrefconst.h"
#include "vemo/tasks/varrefempty.h"
#include "vemo/utils/log/log.h"

namespace vemo::testing {
namespace {

// A plain console that records the namespace calls it gets instead of running
// their rest, so a test sees how a line was cut.
class CNamespaceRecordingConsole : public CConsole {
 public:
  explicit CNamespaceRecordingConsole(CCallRecord* record) : m_record(record) {}
  // Returns an empty string, so a routed statement adds no text of its own to the line's result.
  // In "A(1); \tGame::Bar(2)" it leaves only the line feed of its statement, giving "rA\n\n".
  std::string ExecuteInNamespace(const std::string& nameSpace, const std::string& rest) override {
    m_record->Add("<" + nameSpace + ">{" + rest + "}");
    return std::string();
  }

 private:
  CCallRecord* m_record;
};

class ConsoleFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each of these commands answers "r" plus its name, so a result tells which command gave it.
    // Num answers with digits instead, to show that a nested call's result can become a number
    // argument.
    for (const char* name : {"Foo", "Bar", "A", "B"}) Add(console, name, std::string("r") + name);
    Add(console, "Num", "42");
    Add(console, "quit", "bye");
  }

  void Add(CConsole& target, const std::string& name, const std::string& result) {
    // The fixture owns the command and the console gets a bare pointer. Holding it by unique_ptr
    // keeps that address valid when the vector grows.
    commands.push_back(std::make_unique<CRecordingCommand>(&record, name, result));
    target.AddCommand(name, commands.back().get());
  }

  // Declared first and so destroyed last: the console and the commands both keep its address.
  CCallRecord record;
  CNamespaceRecordingConsole console{&record};
  std::vector<std::unique_ptr<CRecordingCommand>> commands;
};

// --- Commands and variables --------------------------------------------------

TEST_F(ConsoleFixture, CommandNamesFoldToUpperCase) {
  CConsole plain;
  Add(plain, "quit", "bye");
  EXPECT_EQ(plain.GetCommand("quit"), commands.back().get());
  EXPECT_EQ(plain.GetCommand("QUIT"), commands.back().get());
  EXPECT_EQ(plain.GetCommand("Quit"), commands.back().get());
  const CConsole::CommandMap map = plain.GetCommands();
  ASSERT_EQ(map.size(), 1u);
  EXPECT_EQ(map.begin()->first, "QUIT");

  // The switch changes the lookup, not the stored key. The command still sits under "QUIT", so
  // only that spelling finds it now.
  plain.SetCaseSensitive(true);
  EXPECT_EQ(plain.GetCommand("quit"), nullptr);
  EXPECT_EQ(plain.GetCommand("QUIT"), commands.back().get());
}

TEST_F(ConsoleFixture, SecondCommandUnderANameReplacesTheFirstAndRemoveForgetsIt) {
  CConsole plain;
  Add(plain, "Foo", "first");
  Add(plain, "FOO", "second");
  EXPECT_EQ(plain.GetCommands().size(), 1u);
  EXPECT_EQ(plain.Execute("foo"), "second");
  // The replaced command is still usable: the console never deletes commands.
  EXPECT_EQ(commands[commands.size() - 2]->Execute(), "first");

  plain.RemoveCommand("fOo");
  plain.RemoveCommand("nothing");
  EXPECT_EQ(plain.GetCommand("Foo"), nullptr);
  // A line that names no command or variable comes back as its own text.
  EXPECT_EQ(plain.Execute("foo"), "foo");
}

// The console owns the references it is given, hence the new without a delete in the test. Names
// fold as command names do, so "Speed" and "SPEED" share one slot.
TEST(Console, VariableUnderAFoldedNameReplacesAndDeletesTheEarlierReference) {
  CConsole console;
  console.AddVariable("Speed", new CVarRefEmpty<std::string>("Speed"));
  auto* second = new CVarRefEmpty<std::string>("SPEED");
  console.AddVariable("SPEED", second);  // the first is freed here (ASan checks)
  EXPECT_EQ(console.FindVariable("speed"), second);
  console.SetVariable("speed", "fast");
  // Reading through second shows that SetVariable wrote into the existing reference and did not
  // put a new one in its place.
  EXPECT_EQ(second->GetValue(), "fast");
  console.RemoveVariable("Speed");
  EXPECT_EQ(console.FindVariable("SPEED"), nullptr);
}

TEST(Console, MissingVariableIsNullAndEmptyAndNeverMade) {
  CConsole console;
  EXPECT_EQ(console.FindVariable("nothing"), nullptr);
  EXPECT_EQ(console.GetVariableText("nothing"), "");
  // Asked again because reading the text of a missing variable must not have entered it.
  EXPECT_EQ(console.FindVariable("nothing"), nullptr);
  console.RemoveVariable("nothing");
}

TEST(Console, SetVariableMakesATextVariableKeepingEverySpace) {
  CConsole console;
  console.SetVariable("Greeting", "hello  big world  ");
  CVarRefBase* made = console.FindVariable("GREETING");
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->ToString(), "hello  big world  ");
  // The lookup ignores case, but the variable itself keeps the spelling it was made with.
  EXPECT_EQ(made->GetName(), "Greeting");
  EXPECT_FALSE(made->IsReadOnly());
}

TEST(Console, BoundVariablesConvertAssignedTextAndReadOnlyOnesKeepTheirValue) {
  CConsole console;
  int lives = 3;
  // The reference works on the address of lives, so an assignment in a line changes the C++
  // variable itself.
  console.AddVariable("lives", new CVarRef<int>(&lives, "lives"));
  EXPECT_EQ(console.Execute("lives = 7"), "7");
  EXPECT_EQ(lives, 7);
  // Conversion stops at the first character that is no part of the number. The result is the
  // variable's text after the assignment, so it reads "12" and not "12abc".
  EXPECT_EQ(console.Execute("lives = 12abc"), "12");

  const int fixed = 5;
  console.AddVariable("fixed", new CVarRefConst<int>(&fixed, "fixed"));
  // The result again comes from the variable and not from the right side: the refused 9 leaves 5.
  EXPECT_EQ(console.Execute("fixed = 9"), "5");
  EXPECT_EQ(fixed, 5);
}

// --- Script files -------------------------------------------------------------

TEST_F(ConsoleFixture, ScriptRunsEveryLineAndCarriageReturnsAreDropped) {
  vemo_test::CTempHome home;
  const std::string path = home.Path() + "/script.txt";
  // Mixes both line endings, an empty line, a line with two statements and a last line without a
  // line feed.
  vemo_test::WriteFile(path, "Foo(1)\r\nquit\r\n\r\nA(2); B(3)\nBar(4)");
  CConsole plain;
  Add(plain, "Foo", "");
  Add(plain, "quit", "");
  Add(plain, "A", "");
  Add(plain, "B", "");
  Add(plain, "Bar", "");
  EXPECT_EQ(plain.ExecuteFile(path), "");
  // "quit" has no brackets because it was called without parentheses. It also proves that the
  // carriage return is gone: a line "quit\r" runs no command, as the table of line cases shows.
  EXPECT_EQ(record.Take(), "Foo[1] quit A[2] B[3] Bar[4]");
}

TEST(Console, MissingScriptRunsNothingAndLogsNothing) {
  vemo_test::CTempHome home;
  CConsole console;
  EXPECT_EQ(console.ExecuteFile(home.Path() + "/none.txt"), "");
  // The log is closed before its file is read, so that nothing still buffered can be missed. The
  // temporary home keeps the file apart from other logs.
  delete CLog::GetSingletonPtr();
  const std::string log = vemo_test::ReadFile(home.Path() + "/.Tazzle/log.txt");
  EXPECT_EQ(log.find("none.txt"), std::string::npos);
}

TEST_F(ConsoleFixture, ScriptLinesBeyondTheLimitAreSkippedWithALogLine) {
  vemo_test::CTempHome home;
  const std::string path = home.Path() + "/long.txt";
  const std::string::size_type limit = CConsole::kMaxScriptLineLength;
  // A line of exactly the limit runs; one byte more does not, and neither
  // does a NUL cut it short. The lines around them run as usual.
  const std::string atLimit = "B(" + std::string(limit - 3, 'y') + ")";
  // "A(" and ")" take three bytes, so limit - 2 letters make a line of limit + 1 bytes. The line
  // above has limit - 3 letters and comes to exactly the limit.
  const std::string beyond = "A(" + std::string(limit - 2, 'z') + ")";
  // The length 7 is given because a plain C string would end at the NUL: "Bar(", the NUL, ")" and
  // the line feed make seven bytes.
  vemo_test::WriteFile(path, "Foo(1)\r\n" + atLimit + "\n" + beyond + "\r\n" +
                                 std::string("Bar(\0)\n", 7) + "Foo(3)");
  CConsole plain;
  for (const char* name : {"Foo", "Bar", "A", "B"})
    plain.AddCommand(name, console.GetCommand(name));
  EXPECT_EQ(plain.ExecuteFile(path), "");
  EXPECT_EQ(record.Take(), "Foo[1] B['" + std::string(limit - 3, 'y') + "'] Bar['" +
                               std::string(1, '\0') + "'] Foo[3]");
  delete CLog::GetSingletonPtr();
  const std::string log = vemo_test::ReadFile(home.Path() + "/.Tazzle/log.txt");
  EXPECT_NE(log.find("<!> Script " + path + ", line 3: longer than 1048576 bytes, not run.\n"),
            std::string::npos)
      << log;
}

TEST_F(ConsoleFixture, AConsoleMayRunScriptsUnderASmallerLineLimit) {
  vemo_test::CTempHome home;
  const std::string path = home.Path() + "/short.txt";
  // "Foo(123)" is exactly 8 bytes and runs; "Foo(1234)" is 9 and is skipped; the line after it
  // still runs.
  vemo_test::WriteFile(path, "Foo(123)\nFoo(1234)\nFoo(5)\n");
  CConsole plain;
  plain.AddCommand("Foo", console.GetCommand("Foo"));
  plain.SetMaxScriptLineLength(8);
  EXPECT_EQ(plain.ExecuteFile(path), "");
  EXPECT_EQ(record.Take(), "Foo[123] Foo[5]");
  delete CLog::GetSingletonPtr();
  const std::string log = vemo_test::ReadFile(home.Path() + "/.Tazzle/log.txt");
  EXPECT_NE(log.find("<!> Script " + path + ", line 2: longer than 8 bytes, not run.\n"),
            std::string::npos)
      << log;
}

TEST(Console, OnlyRegularFilesAreRunAsScripts) {
  vemo_test::CTempHome home;
  const std::string fifo = home.Path() + "/pipe.txt";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  CConsole console;
  // Each returns at once: a FIFO without a writer is not waited on, and
  // /dev/zero is not read.
  for (const std::string& path : {std::string("/dev/zero"), fifo, home.Path()}) {
    SCOPED_TRACE(path);
    // The directory is the third kind of path that is no regular file. The check is static, so a
    // caller can ask before it has a console.
    EXPECT_FALSE(CConsole::IsReadableScript(path));
    EXPECT_EQ(console.ExecuteFile(path), "");
  }
  EXPECT_TRUE(console.GetCommands().empty());
}

// --- The line language ----------------------------------------------------------

struct LineCase {
  const char* setup;  // run first, its calls dropped (may be null)
  const char* line;
  const char* calls;  // what the recording commands saw, in order
  const char* result;
};

// In calls, brackets hold the arguments, text stands in single quotes and numbers do not; a name
// without brackets was called without a complete argument list, as in "Foo(1". In a compound line
// each statement's result ends in a line feed. ";;" adds nothing, but the blank left before a
// trailing comment counts as a statement with an empty result, so "A(1);;B(2); // both" gives
// "rA\nrB\n\n". An empty argument between commas arrives as 0. Assignments chain from the right,
// so "x = y = 3" sets y too.
const LineCase kLineCases[] = {
    {nullptr, "", "", ""},
    {nullptr, " \t  ", "", ""},
    {nullptr, "// Foo(1)", "", ""},
    {nullptr, "   // Foo(1)", "", ""},
    {nullptr, "Foo(1) // note", "Foo[1]", "rFoo"},
    {nullptr, "A(1); B(2)", "A[1] B[2]", "rA\nrB\n"},
    {nullptr, "A(1);;B(2); // both", "A[1] B[2]", "rA\nrB\n\n"},
    {nullptr, "A::B::C()", "<A>{B}", ""},
    {nullptr, "Game::OpenPopUp(popup_login)", "<Game>{OpenPopUp(popup_login)}", ""},
    {nullptr, "A(1); \tGame::Bar(2)", "A[1] <Game>{Bar(2)}", "rA\n\n"},
    {nullptr, "Foo(Game::Bar())", "<Foo(Game>{Bar())}", ""},
    {nullptr, "::", "", ""},
    {nullptr, "Foo(\"a, b\", 2)", "Foo['a, b',2]", "rFoo"},
    {nullptr, "Foo(word)", "Foo['word']", "rFoo"},
    {nullptr, "Foo(1, , 2)", "Foo[1,0,2]", "rFoo"},
    {nullptr, "Foo()", "Foo[]", "rFoo"},
    {nullptr, "Foo(1", "Foo", "rFoo"},
    {nullptr, "Foo", "Foo", "rFoo"},
    {nullptr, "  fOO (1) tail", "Foo[1]", "rFoo"},
    {nullptr, "Foo)x(1", "", "Foo)x(1"},
    {nullptr, "Foo(1.5, -2, 1e3, 1.2.3, +-)", "Foo[1.5,-2,'1e3',1.2,0]", "rFoo"},
    {nullptr, "Foo(Bar(3))", "Bar[3] Foo['rBar']", "rFoo"},
    {nullptr, "Foo(Num(3))", "Num[3] Foo[42]", "rFoo"},
    {nullptr, "Foo(quit)", "quit Foo['bye']", "rFoo"},
    {nullptr, "Nothing(Bar(1))", "Bar[1]", "Nothing(Bar(1))"},
    {nullptr, "quit\r", "", "quit"},
    {nullptr, "x = 5", "", "5"},
    {"x = 5", "x", "", "5"},
    {"x = 5", "Foo(x)", "Foo[5]", "rFoo"},
    {"v = hello", "Foo(v, V)", "Foo['hello','hello']", "rFoo"},
    {nullptr, "y", "", "y"},
    {nullptr, "x = y = 3", "", "3"},
    {"x = y = 3", "y", "", "3"},
    {nullptr, "x =", "", ""},
    {nullptr, "=", "", ""},
    {nullptr, "x = p = q", "", "q"},
    {"x = p = q", "p", "", "q"},
    // The right side of an assignment runs once.
    {nullptr, "x = Foo(Bar())", "Bar[] Foo['rBar']", "rFoo"},
    {"x = Foo(Bar())", "x", "", "rFoo"},
    {nullptr, "x = Num()", "Num[]", "42"},
    // Quoted text is data: nothing inside it runs.
    {nullptr, "Foo(\"a(quit)\")", "Foo['a(quit)']", "rFoo"},
    {nullptr, "Foo(\"\", \")", "Foo['','']", "rFoo"},
    {nullptr, "\"Foo(quit)\"", "", "\"Foo(quit)\""},
    {nullptr, "x = \"Bar(quit)\"", "", "\"Bar(quit)\""},
    {nullptr, "Foo(\"a;b\") ; Bar(\"c//d\") // e", "Foo['a;b'] Bar['c//d']", "rFoo\nrBar\n"},
    // Marks after an unclosed quote are ordinary characters.
    {nullptr, "Foo(\"a; b)", "Foo['\"a; b']", "rFoo"},
};

TEST_F(ConsoleFixture, LinesRunAsTheLanguageSays) {
  for (const LineCase& c : kLineCases) {
    SCOPED_TRACE(c.line);
    // Each row gets its own console, so a variable set by one row cannot change how a later row
    // reads. The commands are the fixture's and are shared by pointer.
    CNamespaceRecordingConsole fresh(&record);
    for (const char* name : {"Foo", "Bar", "A", "B"})
      fresh.AddCommand(name, console.GetCommand(name));
    fresh.AddCommand("Num", console.GetCommand("Num"));
    fresh.AddCommand("quit", console.GetCommand("quit"));
    if (c.setup != nullptr) fresh.Execute(c.setup);
    // Drops the calls made by the setup line, so that only those of the line under test are
    // compared.
    record.Take();
    EXPECT_EQ(fresh.Execute(c.line), c.result);
    EXPECT_EQ(record.Take(), c.calls);
  }
}

TEST_F(ConsoleFixture, PlainConsoleRunsANamespaceLineItself) {
  CConsole plain;
  plain.AddCommand("Foo", console.GetCommand("Foo"));
  // The base class runs the rest of the line on the same console, so the name "Game" has no effect
  // here.
  EXPECT_EQ(plain.Execute("Game::Foo(1)"), "rFoo");
  EXPECT_EQ(record.Take(), "Foo[1]");
}

TEST_F(ConsoleFixture, CommandNameIsThePartBeforeTheFirstParenthesis) {
  // The name is cut out as it stands: blanks are kept and case is not folded.
  EXPECT_EQ(console.GetCommandName(" Foo (1)(2)"), " Foo ");
  EXPECT_EQ(console.GetCommandName("Foo"), "Foo");
  EXPECT_TRUE(console.IsCompound("a;b"));
  // A tab alone is enough to make a line compound, while separators inside quotes do not count.
  EXPECT_TRUE(console.IsCompound("\t"));
  EXPECT_FALSE(console.IsCompound("Foo(\"a;b//c::d\")"));
}

// --- Nesting limit ------------------------------------------------------------------

std::string NestedCalls(const std::string& name, int depth) {
  // Builds the line from the inside out: name "Num" and depth 2 give "Num(Num(1))", and depth 0
  // gives just "1".
  std::string line = "1";
  for (int i = 0; i < depth; ++i) line = name + "(" + line + ")";
  return line;
}

TEST_F(ConsoleFixture, EachArgumentAndRightSideRunsOnceWhateverTheLineNames) {
  // q is no command: its arguments run once, and the assignment the whole line
  // then is does not run them again.
  Add(console, "count", "1");
  // The growing depth also guards the running time. If each level ran its argument twice, depth 30
  // would mean about a billion calls of count, and the test would hardly end.
  for (int depth : {10, 20, 30}) {
    SCOPED_TRACE(depth);
    std::string line = "count()";
    for (int i = 0; i < depth; ++i) line = "q(x=" + line + ")";
    console.Execute(line);
    EXPECT_EQ(record.Take(), "count[]");
  }
  // A right side after the arguments is no argument: it runs, once.
  EXPECT_EQ(console.Execute("q(1) x = count"), "1");
  // Without brackets, since the right side names count without parentheses.
  EXPECT_EQ(record.Take(), "count");
}

TEST_F(ConsoleFixture, NestingWithinTheLimitRuns) {
  // Each call adds one level, and the innermost argument one more.
  console.Execute(NestedCalls("Num", CConsole::kMaxNestingDepth - 1));
  const std::string calls = record.Take();
  // The innermost call runs first, with the literal 1. Its result 42 is the argument of every call
  // around it.
  EXPECT_EQ(calls.substr(0, 6), "Num[1]");
  // Each further call adds " Num[42]", which is 8 characters. With a limit of 64 there are 63
  // calls: 6 for the first and 8 for each of the other 62, 502 in all.
  EXPECT_EQ(calls.size(), 6 + 8u * (CConsole::kMaxNestingDepth - 2));
}

TEST_F(ConsoleFixture, NestingBeyondTheLimitStopsTheLineWithALogLine) {
  vemo_test::CTempHome home;
  // Arguments run before the call they belong to, so stopping on the way in means that no Foo has
  // run yet. The outer calls must be given up as well, not run with an empty argument.
  EXPECT_EQ(console.Execute(NestedCalls("Foo", 5000)), "");
  EXPECT_EQ(record.Take(), "");
  // The next line runs as usual.
  EXPECT_EQ(console.Execute("Foo(1)"), "rFoo");
  EXPECT_EQ(record.Take(), "Foo[1]");
  // Closes the log so that its file is complete when it is read.
  delete CLog::GetSingletonPtr();
  const std::string log = vemo_test::ReadFile(home.Path() + "/.Tazzle/log.txt");
  const std::string expected =
      "<!> Console lines nested deeper than 64 levels; stopped the line at: ";
  const std::string::size_type at = log.find(expected);
  ASSERT_NE(at, std::string::npos) << log;
  // Searches on from just behind the first match. The stop passes back through the many levels
  // already entered, and none of them may log it again.
  EXPECT_EQ(log.find(expected, at + 1), std::string::npos) << "one log line only";
}

}  // namespace
}  // namespace vemo::testing
