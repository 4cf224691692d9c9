#include "tazzle_full/ctazzlegameplaycommands.h"

#include "tazzle_full/cmousecursor.h"
#include "tazzle_full/options/cglobaloptions.h"
#include "tazzle_full/options/coptionsdebug.h"
#include "vemo/tasks/console.h"
#include "vemo/tasks/consolecmdnot.h"
#include "vemo/utils/log/log.h"

namespace tazzle {

namespace {

// Cursor states pushed by scripts and not yet popped, over all records.
int g_pushedCursors = 0;

}  // namespace

CTazzleGameplayCommands::CTazzleGameplayCommands(ITazzleGameplayInterface* gameplay)
    : m_gameplay(gameplay), m_not(new vemo::CConsoleCmdNot) {}

CTazzleGameplayCommands::~CTazzleGameplayCommands() {
  // The console only refers to the command objects; it forgets them here so
  // that nothing reaches a freed one while the owner still holds the console.
  if (m_console != nullptr && m_console->GetCommand("Not") == m_not)
    m_console->RemoveCommand("Not");
  delete m_not;
}

void CTazzleGameplayCommands::Register(vemo::CConsole* console) {
  if (console == nullptr) return;
  m_console = console;
  console->AddCommand("Not", m_not);
}

void CTazzleGameplayCommands::Execute(const std::string& line) {
  if (m_console == nullptr) return;
  const std::string result = m_console->Execute(line, false);
  if (CGlobalOptions::GetSingletonPtr()->debugOptions->showScriptedLinesInLog)
    vemo::CLog::GetSingletonPtr()->Debug() << line << std::endl;
  if (result.empty()) return;
  if (result == line)
    vemo::CLog::GetSingletonPtr()->Error() << "Unknown command - " << line << std::endl;
  else
    vemo::CLog::GetSingletonPtr()->Error() << "Script returned: " << result << std::endl;
}

void CTazzleGameplayCommands::PopPushedCursors() {
  while (g_pushedCursors > 0) {
    --g_pushedCursors;
    CMouseCursor::GetSingletonPtr()->PopCursor(CMouseCursor::kAnything);
  }
}

}  // namespace tazzle
