// Links between grid objects. The grid keeps its nodes and cells in arrays, and
// an object names another by its slot there: a node by its place in the node
// array, a cell by its place in the cell array (see TGrdCells). No link owns
// what it names. kNoRef is the null link: no cell beyond the border of the
// mesh, no node yet; it is never followed.
#pragma once

#include <vector>

#include "impl/tgrdstore.h"

using TGrdNodeRef = int;
using TGrdTriRef = int;
constexpr int kNoRef = -1;

// The grid's growable arrays: their blocks come from the storage kept between runs.
template <class T>
using TGrdVector = std::vector<T, TGrdAllocator<T>>;
