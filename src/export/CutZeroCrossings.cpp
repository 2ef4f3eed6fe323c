/*
 * Moves a tightened clip's sound cuts onto zero crossings: a sample search outwards from a target
 * index, and a pass over the pieces that carries a running length difference so each moved start
 * can give back what moved ends added.
 */
#include "CutZeroCrossings.h"

#include <cmath>

namespace orvane {

std::optional<std::size_t> nearestZeroCrossing(std::span<const float> samples, std::size_t target, std::size_t reach)
{
    if (samples.empty()) return std::nullopt;
    const auto crossingAt = [&](std::size_t i) -> std::optional<std::size_t> {
        if (samples[i] == 0.0f) return i;
        // A pair counts only when its first sample is non-zero and the second has the other sign;
        // a zero second sample is left for its own index to report.
        if (i + 1 >= samples.size() || (samples[i] > 0.0f) == (samples[i + 1] > 0.0f) || samples[i + 1] == 0.0f)
            return std::nullopt;
        return std::fabs(samples[i]) <= std::fabs(samples[i + 1]) ? i : i + 1;
    };
    // Outwards from the target, the pair that starts nearer first.
    for (std::size_t step = 0; step <= reach; ++step) {
        if (target >= step && target - step < samples.size()) {
            if (const auto found = crossingAt(target - step)) return found;
        }
        if (step > 0 && target + step < samples.size()) {
            if (const auto found = crossingAt(target + step)) return found;
        }
    }
    return std::nullopt;
}

std::vector<SourceRange> piecesAtZeroCrossings(const std::vector<SourceRange>& pieces, const ZeroCrossingNear& near)
{
    std::vector<SourceRange> moved = pieces;
    // How much longer the moved pieces are so far than the planned ones.
    double drift = 0.0;
    for (std::size_t i = 0; i + 1 < moved.size(); ++i) {
        if (const auto end = near(moved[i].end); end && *end > moved[i].start && *end < moved[i + 1].start) {
            drift += *end - moved[i].end;
            moved[i].end = *end;
        }
        // Starting later by the drift gives it back.
        const double wanted = moved[i + 1].start + drift;
        if (const auto start = near(wanted); start && *start > moved[i].end && *start < moved[i + 1].end) {
            // Example: an end moved from 2.000 to 2.002 s makes drift 0.002; the next start is
            // sought near 5.002, found at 5.001, leaving 0.001 for the next edge.
            drift -= *start - moved[i + 1].start;
            moved[i + 1].start = *start;
        }
    }
    return moved;
}

} // namespace orvane
