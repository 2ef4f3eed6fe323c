#pragma once

#include "CameraSwitchSegment.h"

#include <string>
#include <utility>
#include <vector>

namespace orvane::tessaly::test {

// One turn of a synthetic episode's script, as its truth file records it.
struct TrueTurn {
    int speaker = 0;
    double start = 0.0;
    double end = 0.0;
};

std::vector<TrueTurn> trueTurns(const std::string& truthPath);

// Passages where two people talk at once, as [start, end) in seconds.
std::vector<std::pair<double, double>> trueCrosstalk(const std::string& truthPath);

// The script's words in order, lower case, without punctuation.
std::vector<std::string> trueWords(const std::string& truthPath);

// Word error rate of `hypothesis` against `reference`: substitutions, insertions and deletions
// over the reference's length.
double wordErrorRate(const std::vector<std::string>& reference, const std::vector<std::string>& hypothesis);

// Lower case, letters, digits and apostrophes only; empty for a token of none of them.
std::string plainWord(const std::string& text);

// Each true speaker is shown by one camera in the middle of every one of their turns (of at least
// `minTurnSeconds`), and no two speakers share a camera. A turn whose middle falls in one of the
// `crosstalk` passages is on the wide shot by design and not checked.
void expectOneCameraPerSpeaker(const std::vector<TrueTurn>& turns, const std::vector<CameraSwitchSegment>& shots,
                               double minTurnSeconds = 0.0, const std::vector<std::pair<double, double>>& crosstalk = {});

} // namespace orvane::tessaly::test
