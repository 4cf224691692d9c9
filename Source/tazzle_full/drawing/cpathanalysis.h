// The path analysis: what a finished stroke is. AnalyzeMousePath orients the
// stroke, finds its area and centroid, asks GuessShapeKind for a first
// opinion (a mess, a closed line or an open stroke ends the analysis with the
// stroke's own outline), then fills the stroke into a coverage grid, scores
// the candidates (the boxes of MakeBoxCandidates, the stroke as a polygon and
// a circle from 20 rays cast towards the centroid) by how well each covers
// the stroke, weighted by the guess, and returns the best one. All point work
// is in scene pixels; the descriptions are in world units.
//
// Deterministic: the same path gives the same description bit for bit. Log
// lines (debug type): "Found a Mess" and "New line". Main thread only (the
// polygon fill shares a buffer).
#pragma once

#include <cstdint>
#include <vector>

#include "tazzle_full/drawing/canalysedpath.h"
#include "tazzle_full/drawing/cshapedescription.h"

namespace tazzle {

// The guess's answer: kind 0 box, 1 circle, 50 mess, 51 closed line, 52 open
// stroke, with its confidence.
struct CShapeGuess {
  enum { kBox = 0, kCircle = 1, kMess = 50, kClosedLine = 51, kOpenStroke = 52 };
  int32_t kind = kCircle;
  float confidence = 0.0f;
};

// Changes the path in place (orientation, Centroid).
CShapeDescription AnalyzeMousePath(CAnalysedPath& path);
// Box descriptions from the extreme points and the box: a diagonal line's 11
// thin boxes when the extremes pair up, the 7 upright boxes, and (unless the
// extremes coincide) 4 rotated ones.
std::vector<CShapeDescription> MakeBoxCandidates(const CAnalysedPath& path);
// Needs at least 3 path points; changes nothing.
CShapeGuess GuessShapeKind(const CAnalysedPath& path);

}  // namespace tazzle
