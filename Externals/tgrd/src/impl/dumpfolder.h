// Opening the diagnostic plot files of a failing triangulation in the dump
// folder chosen through SetTriangulationDumpFolder (tgrd.h). A file that cannot
// be opened gives null and is skipped: a dump never stops the failure it
// records.
#pragma once

#include <cstdio>

std::FILE* OpenDumpFile(const char* fileName);
