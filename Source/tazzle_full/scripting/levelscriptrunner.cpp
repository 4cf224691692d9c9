/*
 * Passes level script lines to one registered function; the last one set applies, and setting null
 * makes later lines end as logged refusals.
 */
#include "tazzle_full/scripting/levelscriptrunner.h"

#include <ostream>

#include "vemo/utils/log/log.h"
#include "vemo/utils/string/stringutils.h"

namespace tazzle {

namespace {

LevelScriptRunner g_runner = nullptr;

}  // namespace

void SetLevelScriptRunner(LevelScriptRunner runner) {
  g_runner = runner;
}

void RunLevelScript(const std::string& line) {
  if (g_runner != nullptr) {
    g_runner(line);
    return;
  }
  vemo::CLog::GetSingletonPtr()->Warning()
      << "Level script refused: " << vemo::EscapeControlCharacters(line) << std::endl;
}

}  // namespace tazzle
