/*
 * Parses "progress <fraction> <stage>" lines out of standard-error bytes that arrive in arbitrary
 * pieces. feed appends each piece to partial_ and hands each completed line to takeLine, which
 * turns it into a report or keeps it as the last other line. finish does the same for a final line
 * without a break. A line longer than kMaxLineBytes is dropped whole, so the memory held stays
 * bounded.
 */
#include "ProgressLineParser.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace orvane {
namespace {

constexpr std::string_view kPrefix = "progress ";

} // namespace

std::optional<AnalysisProgress> parseProgressLine(std::string_view line)
{
    // Tolerates a CRLF line ending, so "progress 0.5\r" still parses.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!line.starts_with(kPrefix)) return std::nullopt;
    line.remove_prefix(kPrefix.size());

    // With no space, find gives npos and the minimum picks the full length: "progress 0.25" has
    // fraction "0.25" and no stage.
    const auto fractionEnd = std::min(line.find(' '), line.size());
    double fraction = 0.0;
    const auto [end, ec] = std::from_chars(line.data(), line.data() + fractionEnd, fraction);
    // The whole token must be a number: "0.5x" is rejected because `end` stops before the token's
    // end, and "nan" or "inf" parse but are rejected as not finite.
    if (ec != std::errc() || end != line.data() + fractionEnd || !std::isfinite(fraction)) return std::nullopt;

    AnalysisProgress report;
    // Out-of-range values are clamped instead of rejected: "progress 1.7 align" gives fraction 1.0
    // with stage "align".
    report.fraction = std::clamp(fraction, 0.0, 1.0);
    if (fractionEnd < line.size()) report.stage = std::string(line.substr(fractionEnd + 1));
    return report;
}

std::vector<AnalysisProgress> ProgressLineParser::feed(std::string_view bytes)
{
    std::vector<AnalysisProgress> reports;
    while (!bytes.empty()) {
        const auto newline = bytes.find('\n');
        const auto piece = bytes.substr(0, newline);
        if (!skippingLongLine_) {
            // Once the line would exceed 512 bytes, everything gathered for it is dropped and the
            // rest up to the next newline is skipped. That line then counts neither as progress
            // nor as the last other line.
            if (partial_.size() + piece.size() > kMaxLineBytes) {
                partial_.clear();
                skippingLongLine_ = true;
            } else {
                partial_.append(piece);
            }
        }
        if (newline == std::string_view::npos) break;
        takeLine(reports);
        bytes.remove_prefix(newline + 1);
    }
    return reports;
}

std::optional<AnalysisProgress> ProgressLineParser::finish()
{
    std::vector<AnalysisProgress> reports;
    // On an empty partial_ this yields nothing and leaves lastOtherLine_ unchanged, because the
    // empty line fails to parse and holds no non-blank character.
    takeLine(reports);
    if (reports.empty()) return std::nullopt;
    return reports.front();
}

void ProgressLineParser::takeLine(std::vector<AnalysisProgress>& reports)
{
    if (!skippingLongLine_) {
        if (auto report = parseProgressLine(partial_)) {
            reports.push_back(std::move(*report));
        } else {
            // Lines made only of spaces and tabs never replace the last other line, so a tool's
            // reason survives any blank lines written after it.
            if (!partial_.empty() && partial_.back() == '\r') partial_.pop_back();
            if (partial_.find_first_not_of(" \t") != std::string::npos) lastOtherLine_ = partial_;
        }
    }
    partial_.clear();
    skippingLongLine_ = false;
}

} // namespace orvane
