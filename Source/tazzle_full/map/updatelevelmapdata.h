// UpdateLevelMapData: the developers' tool that brings the installed map
// data and level list in line after levels were added (the manager's
// developer command "DevUpdateLevelMap"). It regenerates the level
// thumbnails, gives every level of the level list a box on the map (new
// boxes stand at (512, 384) on island 0, to be moved under map editing), adds
// every level of the map to the level list, and writes the installed
// "data/map/map_data.xml" and "data/level_list.xml" (relative to the working
// folder: run it on a checkout of the game) without the player's progress,
// and the player's own copy of the list, with it, in the per-user folder.
//
// What a caller must know:
//  - Running it twice gives the same files.
//  - A map data file that is there but does not parse is left as it is and
//    nothing is written (an error line says so); a missing one gives a map
//    of the list's levels alone.
//  - Every file goes through a temporary file and a rename; a write that
//    fails leaves the file as it was, with an error line naming it. When the
//    player's copy cannot be written the tool stops there, before the
//    progress is taken out of the installed list.
// Main thread only.
#pragma once

#include <string>

namespace tazzle {

// The installed map data the tool reads and writes.
extern const std::string MapDataFileName;

void UpdateLevelMapData();

}  // namespace tazzle
