// Where a level's scripted events and scripted collisions send a line of
// level script: the runner the game's commands hand down as a record registers
// (CTazzleGameplayCommands::RunLevelScript, which runs it on the level-script
// console of the record that is registered). Without a runner the line is
// refused with the warning line "Level script refused: " and the line.
#pragma once

#include <string>

namespace tazzle {

using LevelScriptRunner = void (*)(const std::string& line);

void SetLevelScriptRunner(LevelScriptRunner runner);
void RunLevelScript(const std::string& line);

}  // namespace tazzle
