#include "ChangeRefinement.h"

#include <algorithm>

namespace orvane::tessaly {

void refineChanges(FrameLabels& labels, const std::vector<std::vector<double>>& scores, const std::vector<FrameSpan>& runs,
                   std::size_t reach)
{
    for (const auto& run : runs) {
        std::vector<std::size_t> changes;
        for (std::size_t f = run.begin + 1; f < run.end; ++f)
            if (labels[f] != labels[f - 1] && labels[f] >= 0 && labels[f - 1] >= 0) changes.push_back(f);
        for (std::size_t i = 0; i < changes.size(); ++i) {
            const std::size_t at = changes[i];
            const auto before = static_cast<std::size_t>(labels[at - 1]);
            const auto after = static_cast<std::size_t>(labels[at]);
            // The new cut keeps at least one frame of each voice and stays between its neighbours.
            const std::size_t low = std::max({run.begin + 1, at > reach ? at - reach : 0, i > 0 ? changes[i - 1] + 1 : 0});
            const std::size_t high = std::min({run.end - 1, at + reach, i + 1 < changes.size() ? changes[i + 1] - 1 : run.end - 1});
            std::size_t best = at;
            double sum = 0.0;
            double bestSum = 0.0;
            bool first = true;
            // sum(t) = sum over [low - 1, t) of (before - after): the cut at t is best where it peaks.
            for (std::size_t t = low; t <= high; ++t) {
                sum += scores[before][t - 1] - scores[after][t - 1];
                if (first || sum > bestSum) {
                    bestSum = sum;
                    best = t;
                    first = false;
                }
            }
            for (std::size_t f = std::min(at, best); f < std::max(at, best); ++f) labels[f] = static_cast<int>(best > at ? before : after);
            changes[i] = best;
        }
    }
}

} // namespace orvane::tessaly
