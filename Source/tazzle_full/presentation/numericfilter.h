// Numeric filters are the game's easing curves: each maps the progress of an
// animation (0 at its start, 1 at its end) to the share of the change that
// the animation applies. Data files and code pick a curve by type number:
//   1  CFilterSinSmooth  sine ease-in-out, 0 at 0, 0.5 at 0.5, 1 at 1
//   2  CFilterUpNDown    parabola from 0 at 0 up to 1 at 0.5 and back to 0 at 1
// GetNumericFilter answers null for every other number; callers then use the
// raw progress. CFilterWaitTill (type -1) is not shared: its owner keeps it
// and may move its threshold.
//
// Filters hold no state. Each curve exists once, made on its first request and
// kept until the program ends; callers never delete it and may keep the
// pointer as long as they like. Main thread only.
#pragma once

namespace tazzle {

class INumericFilter {
 public:
  virtual ~INumericFilter();

  // The eased value of progress `x`; with `clamp` limited to 0..1, without it
  // the curve's raw value (outside 0..1 for some x).
  virtual float Filter(float x, bool clamp) const = 0;

  // 1 or 2 for the curves below; 0 for a filter that does not say.
  virtual int GetType() const;
};

class CFilterSinSmooth : public INumericFilter {
 public:
  // 0.5 + 0.5 sin((x - 0.5) pi), with pi as a float: just short of the true
  // value, so Filter(0) is about 1.4e-15 rather than 0, and Filter(1) rounds to
  // exactly 1.
  float Filter(float x, bool clamp) const override;
  int GetType() const override { return 1; }
};

class CFilterUpNDown : public INumericFilter {
 public:
  // 1 - (2x - 1)^2, that is 4x(1 - x): negative outside 0..1 unless clamped.
  float Filter(float x, bool clamp) const override;
  int GetType() const override { return 2; }
};

// 0 up to a threshold, then a straight rise to 1 at x = 1: an animation
// eased by it waits for the threshold's share of its length, then runs in
// the rest.
class CFilterWaitTill : public INumericFilter {
 public:
  explicit CFilterWaitTill(float threshold) : threshold(threshold) {}
  // 0 while x is below the threshold, else (x - threshold) / (1 - threshold);
  // with `clamp` limited to 0..1.
  float Filter(float x, bool clamp) const override;
  int GetType() const override { return -1; }

  float threshold;
};

// The shared filter of a type number, or null.
INumericFilter* GetNumericFilter(int type);

}  // namespace tazzle
