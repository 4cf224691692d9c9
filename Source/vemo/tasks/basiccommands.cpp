/*
 * Fills the "basic" library with one function-local static object per command. The command factory
 * receives only their addresses, and consoles get the commands when the library is attached to
 * them.
 */
#include "vemo/tasks/basiccommands.h"

#include "vemo/tasks/commandfactory.h"
#include "vemo/tasks/consolecmdload.h"
#include "vemo/tasks/consolecmdnot.h"
#include "vemo/tasks/consolecmdpausetask.h"
#include "vemo/tasks/consolecmdquit.h"
#include "vemo/tasks/consolecmdresumetask.h"
#include "vemo/tasks/consolecmdsetfocuslose.h"
#include "vemo/tasks/consolecmdstarttask.h"
#include "vemo/tasks/consolecmdstoptask.h"
#include "vemo/tasks/consolecmdtaskload.h"

namespace vemo {

void RegisterBasicCommands() {
  // The flag belongs to the process, not to a particular command factory, so a second call returns
  // before touching the factory.
  static bool registered = false;
  if (registered) return;
  registered = true;

  // Static storage: the commands outlive every console and library, even a
  // command factory that some owner deletes.
  static CConsoleCmdQuit quit;
  static CConsoleCmdLoad load;
  static CConsoleCmdTaskLoad taskLoad;
  static CConsoleCmdStartTask startTask;
  static CConsoleCmdPauseTask pauseTask;
  static CConsoleCmdResumeTask resumeTask;
  static CConsoleCmdStopTask stopTask;
  static CConsoleCmdNot logicalNot;
  static CConsoleCmdSetFocusLose setFocusLose;

  CCommandFactory* factory = CCommandFactory::GetSingletonPtr();
  // The first AddCommand brings the library "basic" into being; the others find it by name. The
  // library keeps "quit" as spelled here, and a console that ignores case stores it as "QUIT" on
  // attaching.
  factory->AddCommand("basic", "quit", &quit);
  factory->AddCommand("basic", "load", &load);
  factory->AddCommand("basic", "taskload", &taskLoad);
  factory->AddCommand("basic", "starttask", &startTask);
  factory->AddCommand("basic", "pausetask", &pauseTask);
  factory->AddCommand("basic", "resumetask", &resumeTask);
  factory->AddCommand("basic", "stoptask", &stopTask);
  factory->AddCommand("basic", "not", &logicalNot);
  factory->AddCommand("basic", "setfocuslose", &setFocusLose);
}

}  // namespace vemo
