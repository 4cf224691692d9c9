/*
 * Checks how the task factory makes tasks by type name, hands them to the kernel under a task
 * name, and then finds, pauses, stops, unregisters and deletes them. The tests read three records:
 * g_journal, written by the tasks the factory makes; the fixture's own journal, written by tasks a
 * test adds itself; and the log lines caught by the recorder. Factory and log are singletons, so
 * each test starts with new ones and deletes them at the end. A stopped task is dead but stays
 * registered until it is removed or cleaned up.
 */
#include "vemo/tasks/taskfactory.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "kernelfixture.h"
#include "vemo/io/temphome.h"
#include "vemo/tasks/parameterlist.h"
#include "vemo/tasks/tasklibrary.h"
#include "vemo/utils/log/log.h"

namespace vemo {
namespace {

using testing::CJournal;
using testing::CRecordingTask;

// Global because makers build tasks without arguments, which leaves no way to pass a journal in.
// It is separate from the fixture's member `journal`.
CJournal g_journal;

// A task type the factory can make: default-constructible, journaling to
// the shared journal, answering routed lines.
class CProbeTask : public CRecordingTask {
 public:
  // The name is a placeholder that StartTask replaces before it initialises the task, so it
  // appears in none of the expected journals.
  CProbeTask() : CRecordingTask(&g_journal, "AnonymousTask") {}
  // Does not call Init(), so a start with parameters leaves "IP:" and no "I:" entry. It reads the
  // first parameter as text, so the list needs at least one.
  bool InitWithParameters(CParameterList* parameters) override {
    g_journal.Add("IP:" + GetName() + ":" + parameters->GetString(0));
    return true;
  }
  bool ExecuteCommand(const std::string& line) override {
    g_journal.Add("C:" + GetName() + ":" + line);
    return true;
  }
};

class CSilentTask : public CTask {
 public:
  void Update() override {}
};

using LogLines = std::vector<std::pair<std::string, int>>;

// Keeps each finished log line, its newline included, with the type number it was logged under, so
// that a test can compare text and type together.
class CLogRecorder : public ILogListener {
 public:
  void OnLog(const std::string& text, int type) override { lines.emplace_back(text, type); }
  LogLines lines;
};

// A fresh factory with the "probe" type, its log in a temporary home and
// recorded.
class TaskFactory : public testing::KernelFixture {
 protected:
  void SetUp() override {
    KernelFixture::SetUp();
    // Existing instances go first, so that the GetSingletonPtr() calls below make new ones. The
    // member `home` is built before SetUp() runs, so the new log starts with the temporary home in
    // place.
    if (CTaskFactory::HasInstance()) delete CTaskFactory::GetSingletonPtr();
    if (CLog::HasInstance()) delete CLog::GetSingletonPtr();
    factory = CTaskFactory::GetSingletonPtr();
    factory->AddMaker("probe", CTaskPlugFactory::NewMaker<CProbeTask>());
    CLog::GetSingletonPtr()->AddListener(&recorder);
    // Drops what the previous test left behind. Tasks deleted along with the factory in TearDown()
    // may still write here, as CLibraryTask does with its "del" entries.
    g_journal.Take();
  }
  void TearDown() override {
    // Deleting the factory deletes its tasks, which also leave the kernel's lists, so this comes
    // before the kernel fixture is torn down.
    delete CTaskFactory::GetSingletonPtr();
    KernelFixture::TearDown();
    // Unhooked before the closing line end below, so that this last line is not recorded.
    CLog::GetSingletonPtr()->RemoveListener(&recorder);
    *CLog::GetSingletonPtr() << std::endl;  // ends a line a test left pending
    delete CLog::GetSingletonPtr();
  }
  LogLines TakeLog() { return std::exchange(recorder.lines, LogLines()); }

  vemo_test::CTempHome home;
  CLogRecorder recorder;
  CTaskFactory* factory = nullptr;
};

// The cases run in order on one factory and share its state: a task started in one is still
// registered in the next. TakeLog() empties the recorder after each, so a case sees its own lines.
// The numbers are the log types: 1 for the errors, 0 for registrations, 3 for failed library
// loads.
TEST_F(TaskFactory, FailuresAndRegistrationsWriteTheirLogLines) {
  struct Case {
    const char* what;
    std::function<void(CTaskFactory*)> act;
    LogLines expected;
  };
  const Case kCases[] = {
      {"start of an unknown type",
       [](CTaskFactory* f) { EXPECT_FALSE(f->StartTask("nosuch", "n", 10, nullptr)); },
       {{"[ERROR] Trying to start a task nosuch that doesn't exist.\n", 1}}},
      {"stop of an unknown name",
       [](CTaskFactory* f) { f->StopTask("ghost"); },
       {{"CTaskFactory::StopTask() called[ERROR] Trying to stop a task ghost that doesn't "
         "exist.\n",
         1}}},
      {"pause of an unknown name",
       [](CTaskFactory* f) { f->PauseTask("ghost"); },
       {{"[ERROR] Trying to pause a task ghost that doesn't exist.\n", 1}}},
      {"resume of an unknown name",
       [](CTaskFactory* f) { f->ResumeTask("ghost"); },
       {{"[ERROR] Trying to resume a task ghost that doesn't exist.\n", 1}}},
      {"routing to an unknown namespace",
       [](CTaskFactory* f) { EXPECT_FALSE(f->ExecuteInNamespace("ghost", "Foo()")); },
       {{"[ERROR] Sorry the namespace or task ghost doesn't exist.\n", 1}}},
      {"a namespace name from outside, control characters and all, is one line",
       [](CTaskFactory* f) {
         // The length is given because the name holds a zero character: without it the string
         // would end after "gh\rost", 6 characters instead of 8. The log must show the three
         // control characters as escapes, or the message would break into several lines.
         EXPECT_FALSE(f->ExecuteInNamespace(std::string("gh\rost\0\n", 8), "Foo()"));
       },
       {{"[ERROR] Sorry the namespace or task gh\\rost\\x00\\n doesn't exist.\n", 1}}},
      {"removing an unregistered task",
       [](CTaskFactory* f) {
         // Lives on the stack, so RemoveTask() must refuse it without deleting it.
         CSilentTask stranger;
         f->RemoveTask(&stranger);
       },
       {{"[ERROR] You tried to remove a task that doesn't exist.\n", 1}}},
      {"a successful stop leaves its text pending for the next line",
       [](CTaskFactory* f) {
         // The stop succeeds and writes its text without a line end, so the recorder gets nothing
         // yet. The failing pause then ends the line, and both texts arrive as one entry.
         f->StartTask("probe", "known", 10, nullptr);
         f->StopTask("known");
         f->PauseTask("ghost");
       },
       {{"CTaskFactory::StopTask() called[ERROR] Trying to pause a task ghost that doesn't "
         "exist.\n",
         1}}},
      {"a registrar",
       [](CTaskFactory*) { CTaskPlugFactory::RegisterMaker<CSilentTask> registrar("fresh"); },
       {{"Registered task: fresh\n", 0}}},
      {"a registrar of a taken name logs too",
       [](CTaskFactory*) { CTaskPlugFactory::RegisterMaker<CSilentTask> registrar("probe"); },
       {{"Registered task: probe\n", 0}}},
      {"an unknown task library",
       [](CTaskFactory*) { LoadTaskLibrary("nosuchlib"); },
       {{"TaskLoad failed - Couldn't load task: nosuchlib\n", 3}}},
      {"a platform library while no platform layer is linked",
       [](CTaskFactory*) { LoadTaskLibrary("opengl"); },
       {{"TaskLoad failed - Couldn't load task: opengl\n", 3}}},
      {"a library registered under a name taskload does not know",
       [](CTaskFactory*) {
         // Registering is not enough to load: LoadTaskLibrary() also has to know the name.
         // "opengl" above is the opposite case, a known name with nothing registered under it.
         RegisterTaskLibrary("mylib", {{"mine", CTaskPlugFactory::NewMaker<CSilentTask>}});
         LoadTaskLibrary("mylib");
       },
       {{"TaskLoad failed - Couldn't load task: mylib\n", 3}}},
  };
  // The trace names the case in a failure message, since all cases share the same check.
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    c.act(factory);
    EXPECT_EQ(TakeLog(), c.expected);
  }
}

TEST_F(TaskFactory, StartsANamedTaskWithItsPriorityAndRoutesLinesToIt) {
  EXPECT_TRUE(factory->StartTask("probe", "Dbg", 5, nullptr));
  CTask* task = factory->GetTask("Dbg");
  ASSERT_NE(task, nullptr);
  EXPECT_EQ(task->GetName(), "Dbg");
  EXPECT_EQ(task->GetPriority(), 5);
  EXPECT_EQ(kernel->FindTask("Dbg"), task);
  EXPECT_TRUE(factory->ExecuteInNamespace("Dbg", "ToggleConsole()"));
  // Without a parameter list the start goes through Init(). The entry already reads "I:Dbg", so
  // the name was set before the task was initialised.
  EXPECT_EQ(g_journal.Take(), "I:Dbg C:Dbg:ToggleConsole()");
  EXPECT_EQ(factory->GetTask("dbg"), nullptr);  // names are exact
}

// With a list, InitWithParameters() runs in place of Init(): the journal has "IP:p:level1.xml" and
// no "I:p". The list stays with the caller, who empties it afterwards.
TEST_F(TaskFactory, StartHandsTheParametersToTheTask) {
  CParameterList parameters;
  parameters.PushString("level1.xml");
  EXPECT_TRUE(factory->StartTask("probe", "p", 10, &parameters));
  EXPECT_EQ(g_journal.Take(), "IP:p:level1.xml");
  parameters.DeleteAll();
}

TEST_F(TaskFactory, UnknownTypeStartsNothing) {
  EXPECT_FALSE(factory->StartTask("nosuchtype", "x", 10, nullptr));
  EXPECT_EQ(factory->GetTask("x"), nullptr);
  EXPECT_TRUE(kernel->GetRunningList().empty());
}

// Names need not be unique in the kernel, but a lookup by name finds the task registered first.
// The second twin can therefore be reached through the kernel's pass but not through the factory's
// calls by name.
TEST_F(TaskFactory, SecondTaskUnderATakenNameRunsButTheNameReachesTheFirst) {
  factory->StartTask("probe", "twin", 1, nullptr);
  // Fetched before the second start, while the name can mean just one task.
  CTask* first = factory->GetTask("twin");
  factory->StartTask("probe", "twin", 2, nullptr);
  EXPECT_EQ(factory->GetTask("twin"), first);
  EXPECT_EQ(kernel->GetRunningList().size(), 2u);
  // Drops the two "I:twin" entries. Each call below must then leave exactly one entry; two would
  // mean that both twins were reached.
  g_journal.Take();
  factory->PauseTask("twin");
  factory->ResumeTask("twin");
  factory->ExecuteInNamespace("twin", "hello");
  factory->StopTask("twin");
  EXPECT_EQ(g_journal.Take(), "P:twin R:twin C:twin:hello X:twin");
  EXPECT_TRUE(first->IsDead());
  kernel->UpdateOnce();
  EXPECT_EQ(g_journal.Take(), "U:twin");  // the second one still runs
}

// Stopping ends a task's updates, not its registration: the pass adds no "U:gone", yet the name is
// still found and lines still arrive. A pointer from GetTask() thus stays usable after a stop,
// until the factory cleans up dead tasks.
TEST_F(TaskFactory, StoppedTaskStaysRegisteredAndStillGetsLines) {
  factory->StartTask("probe", "gone", 10, nullptr);
  factory->StopTask("gone");
  kernel->UpdateOnce();
  EXPECT_NE(factory->GetTask("gone"), nullptr);
  EXPECT_TRUE(factory->ExecuteInNamespace("gone", "ping"));
  EXPECT_EQ(g_journal.Take(), "I:gone X:gone C:gone:ping");
}

TEST_F(TaskFactory, UnknownNamesChangeNothing) {
  factory->StartTask("probe", "known", 10, nullptr);
  g_journal.Take();
  factory->StopTask("unknown");
  factory->PauseTask("unknown");
  factory->ResumeTask("unknown");
  EXPECT_FALSE(factory->ExecuteInNamespace("unknown", "x"));
  CSilentTask stranger;
  factory->RemoveTask(&stranger);
  // The known task must not notice calls made for other names, so no entry at all may appear.
  EXPECT_EQ(g_journal.Take(), "");
  EXPECT_NE(factory->GetTask("known"), nullptr);
}

// RemoveTask() gives the task back to the caller: it is neither killed nor deleted, and the
// factory will no longer delete it. The test therefore kills it, runs a pass and deletes it
// itself.
TEST_F(TaskFactory, RemoveUnregistersWithoutTouchingTheTask) {
  factory->StartTask("probe", "r", 10, nullptr);
  CTask* task = factory->GetTask("r");
  factory->RemoveTask(task);
  EXPECT_EQ(factory->GetTask("r"), nullptr);
  EXPECT_FALSE(task->IsDead());
  kernel->KillTask(task);
  kernel->UpdateOnce();
  delete task;  // no longer the factory's
}

// No kernel pass runs between the stop and the clean-up, so the deleted task must be out of the
// running list by the time CleanDeadTasks() returns. Otherwise Names() would read a task that no
// longer exists.
TEST_F(TaskFactory, CleanDeadTasksDeletesOnlyTheDead) {
  factory->StartTask("probe", "alive", 10, nullptr);
  factory->StartTask("probe", "dead", 10, nullptr);
  factory->StopTask("dead");
  factory->CleanDeadTasks();
  EXPECT_EQ(factory->GetTask("dead"), nullptr);
  EXPECT_NE(factory->GetTask("alive"), nullptr);
  EXPECT_EQ(Names(kernel->GetRunningList()), "alive");
}

// Takes the task it looks after out of the factory when it goes, as a task
// that tidies up after itself may.
class CTidyingTask : public CTask {
 public:
  ~CTidyingTask() override {
    CTaskFactory* factory = CTaskFactory::GetSingletonPtr();
    // The lookup may find nothing: "a-ward" looks for "a-ward-ward", and a ward may have gone
    // first. Asking GetTask() before removing avoids the error that RemoveTask() logs for an
    // unregistered task. Removing does not delete the ward.
    if (CTask* ward = factory->GetTask(GetName() + "-ward")) factory->RemoveTask(ward);
  }
  void Update() override {}
};

// Destructors here change the factory's registry while the factory is deleting its tasks, so its
// loop must survive entries vanishing under it. Destroying "a" may unregister "a-ward", which must
// still be deleted by the factory. Both tasks named "b" look for the same ward, and the second may
// find it gone.
TEST_F(TaskFactory, DestroyingTheFactoryDeletesTasksThatUnregisterOthers) {
  factory->AddMaker("tidy", CTaskPlugFactory::NewMaker<CTidyingTask>());
  for (const char* name : {"a", "a-ward", "b", "b-ward"})
    factory->StartTask("tidy", name, 10, nullptr);
  factory->StartTask("tidy", "b", 10, nullptr);  // an unnamed twin
  delete factory;  // every task deleted once, none touched after
  // The member still pointed at the deleted factory. The empty running list shows that the
  // unregistered wards left the kernel too.
  factory = CTaskFactory::GetSingletonPtr();
  EXPECT_TRUE(kernel->GetRunningList().empty());
}

TEST_F(TaskFactory, FirstRegistrationOfATypeNameWins) {
  CTaskPlugFactory::RegisterMaker<CSilentTask> first("silent");
  CTaskPlugFactory::RegisterMaker<CProbeTask> second("silent");
  factory->StartTask("silent", "s", 10, nullptr);
  // A CProbeTask is no CSilentTask, so the cast would give null if the second registration had
  // replaced the first.
  EXPECT_EQ(dynamic_cast<CSilentTask*>(factory->GetTask("s")) != nullptr, true);
  CTaskPlugFactory::RegisterMaker<CProbeTask> taken("probe");
  EXPECT_TRUE(factory->HasMaker("probe"));
}

// A library's classes journal their construction and destruction.
template <int N>
class CLibraryTask : public CTask {
 public:
  // N makes each instantiation a class of its own and marks its entries, so the journal shows
  // which maker was used.
  CLibraryTask() { g_journal.Add("new" + std::to_string(N)); }
  ~CLibraryTask() override { g_journal.Add("del" + std::to_string(N)); }
  void Update() override { g_journal.Add("U" + std::to_string(N)); }
};

TEST_F(TaskFactory, LoadingALibraryEntersItsMakersOnceAndMakesThrowawayInstances) {
  // The library holds the NewMaker functions themselves, while AddMaker() is given the result of
  // calling one.
  RegisterTaskLibrary("opengl", {{"window", CTaskPlugFactory::NewMaker<CLibraryTask<1>>},
                                 {"event", CTaskPlugFactory::NewMaker<CLibraryTask<2>>},
                                 {"gfx", CTaskPlugFactory::NewMaker<CLibraryTask<3>>}});
  LoadTaskLibrary("opengl");
  // One instance of each class is made in library order, and all exist together before they are
  // destroyed in reverse order.
  EXPECT_EQ(g_journal.Take(), "new1 new2 new3 del3 del2 del1");
  EXPECT_TRUE(factory->HasMaker("window"));
  EXPECT_TRUE(factory->HasMaker("event"));
  EXPECT_TRUE(factory->HasMaker("gfx"));
  EXPECT_TRUE(kernel->GetRunningList().empty());

  // A second load (or a library that reuses a type name) keeps the first maker.
  LoadTaskLibrary("opengl");
  // "window" is already taken by CLibraryTask<1>, so this entry must lose, while "audio" is new
  // and gets in.
  RegisterTaskLibrary("sdl_mixer", {{"window", CTaskPlugFactory::NewMaker<CLibraryTask<4>>},
                                    {"audio", CTaskPlugFactory::NewMaker<CLibraryTask<5>>}});
  LoadTaskLibrary("sdl_mixer");
  // Loading makes throwaway instances even of types whose maker is not entered, hence "new4"
  // although "window" keeps its first maker.
  EXPECT_EQ(g_journal.Take(), "new1 new2 new3 del3 del2 del1 new4 new5 del5 del4");
  EXPECT_TRUE(factory->HasMaker("audio"));
  factory->StartTask("window", "window", 1000, nullptr);
  kernel->UpdateOnce();
  // "new1" rather than "new4" proves that the first maker was kept.
  EXPECT_EQ(g_journal.Take(), "new1 U1");
}

// Like the platform's event task, its constructor tells every window
// listener the focus went and came back.
class CFocusBouncingTask : public CTask {
 public:
  CFocusBouncingTask() {
    CEventBridge::GetSingletonPtr()->SendFocus(false);
    CEventBridge::GetSingletonPtr()->SendFocus(true);
  }
  void Update() override {}
};

// A load may have side effects through the constructors it runs. "P:menu R:menu" must appear once,
// since a second instance would bounce the focus again, and "other" stays silent because it does
// not pause on focus loss. The pass at the end shows that the menu really runs again.
TEST_F(TaskFactory, LoadingALibraryRunsWhatItsConstructorsDoOnce) {
  CRecordingTask* menu = AddTask("menu", 5);
  menu->pauseOnFocusLoss = true;
  AddTask("other", 6);
  RegisterTaskLibrary("opengl", {{"event", CTaskPlugFactory::NewMaker<CFocusBouncingTask>}});
  journal.Take();
  LoadTaskLibrary("opengl");
  EXPECT_EQ(journal.Take(), "P:menu R:menu");
  EXPECT_EQ(Names(kernel->GetRunningList()), "menu other");
  kernel->UpdateOnce();
  EXPECT_EQ(journal.Take(), "U:menu U:other");
}

TEST_F(TaskFactory, UnknownLibraryLoadsNothing) {
  EXPECT_FALSE(HasTaskLibrary("nosuchlib"));
  LoadTaskLibrary("nosuchlib");
  EXPECT_EQ(g_journal.Take(), "");
  EXPECT_FALSE(factory->HasMaker("window"));
}

}  // namespace
}  // namespace vemo
