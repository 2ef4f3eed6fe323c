#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvane {

// One "progress <fraction 0..1> <stage>" report of the analysis tool.
struct AnalysisProgress {
    double fraction = 0.0;
    std::string stage;

    bool operator==(const AnalysisProgress&) const = default;
};

// Parses one line without its line break; anything else on the tool's standard error is noise.
std::optional<AnalysisProgress> parseProgressLine(std::string_view line);

// Picks progress reports out of a byte stream that arrives in arbitrary pieces. Holds at most one
// short partial line, so a tool flooding its standard error costs no memory.
class ProgressLineParser {
public:
    std::vector<AnalysisProgress> feed(std::string_view bytes);
    // The last line, when the stream ended without a line break.
    std::optional<AnalysisProgress> finish();
    // The last non-empty line that was not a progress report (a tool's own error message).
    const std::string& lastOtherLine() const { return lastOtherLine_; }

private:
    static constexpr std::size_t kMaxLineBytes = 512;

    void takeLine(std::vector<AnalysisProgress>& reports);

    std::string partial_;
    std::string lastOtherLine_;
    bool skippingLongLine_ = false;
};

} // namespace orvane
