#pragma once

#include "TightenedCut.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <vector>

// Where a tightened clip's sound is cut: each cut moved onto the nearest zero crossing of the
// sound, so the blend between two pieces starts and ends where neither has a step.
namespace orvane {

// How far a cut may move to reach a zero crossing.
inline constexpr double kZeroCrossingReachSeconds = 0.003;

// The sample index nearest `target` (within `reach` samples either way) where the sound crosses
// zero: of two neighbours of opposite sign (or a sample at zero), the one closer to zero. Absent
// when the sound keeps one sign over the whole reach.
std::optional<std::size_t> nearestZeroCrossing(std::span<const float> samples, std::size_t target, std::size_t reach);

// The nearest zero crossing to a time, or none within reach.
using ZeroCrossingNear = std::function<std::optional<double>(double seconds)>;

// `pieces` with every inner edge (a piece's end followed by a cut, the next piece's start) moved
// to the zero crossing `near` finds; the clip's own start and end stay. A start is looked for
// near where it keeps the pieces' total length, so the sound never drifts from the picture by
// more than one cut's reach. An edge without a crossing, or one that would leave a piece without
// length, stays where it was.
std::vector<SourceRange> piecesAtZeroCrossings(const std::vector<SourceRange>& pieces, const ZeroCrossingNear& near);

} // namespace orvane
