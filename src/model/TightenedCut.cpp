/*
 * Plans which stretches of a clip to keep once pauses, filler words and user-deleted words are
 * taken out, and maps times between the source and the shortened result. planTightenedCut finds
 * protected zones from the speaker segments and labels each word in the clip kept, filler or
 * deleted. It sorts the words by start and restores removed words that overlap kept ones. It then
 * walks the gaps between kept words and turns each gap into removals that keep some silence. It
 * punches the protected zones out of those removals and subtracts what is left from the clip to
 * get the pieces. tightenedTime and sourceTime walk the pieces in order, relying on the sorted,
 * separate pieces the planner produces.
 */
#include "TightenedCut.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

namespace orvane {
namespace {

// A half-open stretch [start, end) in seconds, used for protected zones, word extents and
// removals.
struct Span {
    double start = 0.0;
    double end = 0.0;
};

// Spans that only touch do not overlap: [1, 2) and [2, 3) give false, and a zero-length span
// overlaps nothing.
bool overlaps(const Span& a, const Span& b) { return a.start < b.end && b.start < a.end; }

// Where speech must stay whole: crosstalk, and wherever two speakers' segments overlap.
std::vector<Span> protectedSpeech(std::span<const CameraSwitchSegment> segments)
{
    std::vector<Span> zones;
    // Every pair of segments is compared, so the work grows with the square of the segment count.
    // Each pair with different speakers adds its intersection, and zones may overlap each other.
    for (std::size_t i = 0; i < segments.size(); ++i) {
        const CameraSwitchSegment& a = segments[i];
        if (a.speaker == kCrosstalkSpeaker && a.end > a.start) {
            zones.push_back({a.start, a.end});
        }
        for (std::size_t j = i + 1; j < segments.size(); ++j) {
            const CameraSwitchSegment& b = segments[j];
            if (a.speaker == b.speaker || isNobodysTurn(a) || isNobodysTurn(b)) {
                continue;
            }
            const double start = std::max(a.start, b.start);
            const double end = std::min(a.end, b.end);
            if (end > start) {
                zones.push_back({start, end});
            }
        }
    }
    return zones;
}

bool isProtected(const Span& span, const std::vector<Span>& zones)
{
    return std::any_of(zones.begin(), zones.end(), [&](const Span& zone) {
        // A zero-length word has no extent to overlap, so it counts as protected when its instant
        // lies in a zone, from the zone's start up to but not including its end.
        return overlaps(span, zone) || (span.start == span.end && zone.start <= span.start && span.start < zone.end);
    });
}

// `range` without the protected zones.
std::vector<Span> withoutProtected(Span range, const std::vector<Span>& zones)
{
    // Each zone is subtracted from every part left so far: [1, 5) minus [2, 3) leaves [1, 2) and
    // [3, 5), and a zone covering the whole range leaves nothing.
    std::vector<Span> left{range};
    for (const Span& zone : zones) {
        std::vector<Span> next;
        for (const Span& part : left) {
            if (!overlaps(part, zone)) {
                next.push_back(part);
                continue;
            }
            if (zone.start > part.start) {
                next.push_back({part.start, zone.start});
            }
            if (zone.end < part.end) {
                next.push_back({zone.end, part.end});
            }
        }
        left = std::move(next);
    }
    return left;
}

// One word of the clip: index is its place in the transcript, span its times, and fate whether the
// plan keeps it or removes it as a filler or as deleted.
struct Candidate {
    std::size_t index = 0;
    Span span;
    enum class Fate { kept, filler, deleted } fate = Fate::kept;
};

bool deletedByUser(std::size_t index, const Span& span, const WordDeletions& deleted)
{
    // An explicit index deletes the word outright; otherwise the range test on its middle decides.
    if (std::find(deleted.wordIndices.begin(), deleted.wordIndices.end(), index) != deleted.wordIndices.end()) {
        return true;
    }
    return isDeletedWord(deleted.ranges, span.start, span.end);
}

// A removed word that overlaps a kept one would be cut inside the kept word, so it stays.
void keepWordsOverlappingKept(std::vector<Candidate>& words)
{
    // Repeats until a full pass changes nothing, since a word restored to kept can in turn hold on
    // to the removed words that overlap it.
    bool changed = true;
    while (changed) {
        changed = false;
        for (std::size_t i = 0; i < words.size(); ++i) {
            if (words[i].fate == Candidate::Fate::kept) {
                continue;
            }
            // The words are sorted by start, so once a word starts at or after word i's end, no
            // later word can overlap it and the scan stops.
            for (std::size_t j = 0; j < words.size() && words[j].span.start < words[i].span.end; ++j) {
                if (j != i && words[j].fate == Candidate::Fate::kept && overlaps(words[i].span, words[j].span)) {
                    words[i].fate = Candidate::Fate::kept;
                    changed = true;
                    break;
                }
            }
        }
    }
}

} // namespace

bool isDeletedWord(std::span<const SourceRange> deleted, double start, double end)
{
    // Uses a half-open test on the middle: the word [1, 2] has middle 1.5, which the range [1.5,
    // 3) contains and [1, 1.5) does not.
    const double middle = (start + end) / 2.0;
    return std::any_of(deleted.begin(), deleted.end(),
                       [&](const SourceRange& range) { return range.start <= middle && middle < range.end; });
}

std::vector<std::string> defaultFillerWords() { return {"um", "uh", "erm", "er", "hmm", "mm"}; }

std::string fillerKey(std::string_view word)
{
    std::string key;
    for (const char c : word) {
        // ASCII letters are lowered and digits kept. Bytes of 0x80 and up are kept as they are, so
        // non-ASCII letters pass through but are not lowered. Everything else, such as punctuation
        // and spaces, is dropped.
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 'A' && byte <= 'Z') {
            key += static_cast<char>(byte - 'A' + 'a');
        } else if ((byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') || byte >= 0x80) {
            key += c;
        }
    }
    return key;
}

double TightenedCut::sourceSeconds() const
{
    return clip.length();
}

double TightenedCut::tightenedSeconds() const
{
    double total = 0.0;
    for (const SourceRange& piece : pieces) {
        total += piece.length();
    }
    return total;
}

// Walks the pieces in order, adding up the ones already passed: with pieces [0, 2] and [3, 5],
// source 2.5 gives 2 and source 4 gives 3.
double TightenedCut::tightenedTime(double sourceSeconds) const
{
    double before = 0.0;
    for (const SourceRange& piece : pieces) {
        if (sourceSeconds < piece.start) {
            return before;
        }
        if (sourceSeconds <= piece.end) {
            return before + sourceSeconds - piece.start;
        }
        before += piece.length();
    }
    return before;
}

// With no pieces, the time passes through unchanged. A time exactly at a piece boundary maps to
// the earlier piece's end: with [0, 2] and [3, 5], 2 gives 2, not 3. Times past the total give the
// last piece's end.
double TightenedCut::sourceTime(double tightenedSeconds) const
{
    if (pieces.empty()) {
        return tightenedSeconds;
    }
    double before = 0.0;
    for (const SourceRange& piece : pieces) {
        if (tightenedSeconds <= before + piece.length()) {
            return piece.start + std::max(tightenedSeconds - before, 0.0);
        }
        before += piece.length();
    }
    return pieces.back().end;
}

TightenedCut planTightenedCut(double clipStart, double clipEnd, std::span<const TranscriptWord> words,
                              std::span<const CameraSwitchSegment> segments, const TightenSettings& settings)
{
    TightenedCut cut;
    cut.clip = {clipStart, clipEnd};
    // A non-finite or empty clip yields one empty piece at clipStart; clip is narrowed to match,
    // so cutsAnything() is false.
    if (!std::isfinite(clipStart) || !std::isfinite(clipEnd) || clipEnd <= clipStart) {
        cut.clip = {clipStart, clipStart};
        cut.pieces.push_back(cut.clip);
        return cut;
    }
    const std::vector<Span> zones = protectedSpeech(segments);
    std::vector<std::string> fillers;
    for (const std::string& filler : settings.fillerWords) {
        // Filler entries are normalised once. Entries that normalise to nothing are dropped, so a
        // word of bare punctuation, whose key is also empty, never counts as a filler.
        if (std::string key = fillerKey(filler); !key.empty()) {
            fillers.push_back(std::move(key));
        }
    }

    std::vector<Candidate> inClip;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const TranscriptWord& word = words[i];
        // Words with unusable times are left out of the candidates altogether, so a gap runs
        // across them as if they were silence.
        if (!std::isfinite(word.start) || !std::isfinite(word.end) || word.end < word.start) {
            continue;
        }
        const Span span{word.start, word.end};
        // A word counts if it overlaps the clip; a zero-length word exactly at clipStart counts
        // too, though overlaps() alone would miss it.
        if (!(span.end > clipStart && span.start < clipEnd) && !(span.start == span.end && span.start == clipStart)) {
            continue;
        }
        Candidate candidate{i, span};
        // Only words wholly inside the clip and outside every protected zone can be removed, so a
        // word crossing the clip's edge stays.
        const bool inside = span.start >= clipStart && span.end <= clipEnd;
        if (inside && !isProtected(span, zones)) {
            // A deletion wins over a filler and applies even when tighten is off.
            if (deletedByUser(i, span, settings.deleted)) {
                candidate.fate = Candidate::Fate::deleted;
            } else if (settings.tighten &&
                       std::find(fillers.begin(), fillers.end(), fillerKey(word.text)) != fillers.end()) {
                candidate.fate = Candidate::Fate::filler;
            }
        }
        inClip.push_back(candidate);
    }
    // Stable, so words with equal starts keep their transcript order.
    std::stable_sort(inClip.begin(), inClip.end(),
                     [](const Candidate& a, const Candidate& b) { return a.span.start < b.span.start; });
    keepWordsOverlappingKept(inClip);

    // Walk the gaps between kept words (and the clip's edges), deciding what each one loses.
    std::vector<Span> removals;
    // A negative crossfade counts as 0, so any part longer than zero qualifies.
    const double crossfade = std::max(settings.crossfadeSeconds, 0.0);
    double gapStart = clipStart;
    bool atClipStart = true;
    std::vector<const Candidate*> removedInGap;
    // Called once for each kept word and once at the clip's end. It turns the gap [gapStart,
    // gapEnd), with the removed words collected in it, into removals and updates the counts.
    const auto closeGap = [&](double gapEnd, bool atClipEnd) {
        const double gap = gapEnd - gapStart;
        double silence = gap;
        double lastEnd = gapStart;
        // The removed words arrive sorted by start, so lastEnd counts overlapping time once. In
        // the gap [1, 4), words [1.5, 2) and [1.8, 2.5) cover 1.0 s, leaving 2.0 s of silence.
        for (const Candidate* word : removedInGap) {
            silence -= std::max(word->span.end - std::max(word->span.start, lastEnd), 0.0);
            lastEnd = std::max(lastEnd, word->span.end);
        }
        const bool removesWords = !removedInGap.empty();
        std::optional<double> keep;
        if (removesWords) {
            // A gap that loses words keeps at most keptPauseSeconds of silence, or less if it had
            // less. A gap without removed words is shortened only when tightening and only when it
            // is longer than longPauseSeconds.
            keep = std::min(silence, settings.keptPauseSeconds);
        } else if (settings.tighten && gap > settings.longPauseSeconds) {
            keep = settings.keptPauseSeconds;
        }
        if (keep && gap > 0.0) {
            // Silence is kept only beside the removed words, never between them: leftSilence is
            // the stretch before the first one, rightSilence the stretch after the last.
            const double leftSilence = removesWords ? removedInGap.front()->span.start - gapStart : gap;
            const double rightSilence = removesWords ? gapEnd - lastEnd : gap;
            double keepLeft = 0.0;
            double keepRight = 0.0;
            // At the clip's start the kept silence goes before the next word, and at its end after
            // the last kept word; a clip with no kept words takes the end case. Between words the
            // share is split and rebalanced: keep 0.25 with 0.05 s on the left and 1 s on the
            // right gives 0.05 left and 0.2 right.
            if (atClipStart && !atClipEnd) {
                keepRight = std::min(*keep, rightSilence);
            } else if (atClipEnd) {
                keepLeft = std::min(*keep, leftSilence);
            } else {
                keepLeft = std::min(*keep / 2.0, leftSilence);
                keepRight = std::min(*keep - keepLeft, rightSilence);
                keepLeft = std::min(*keep - keepRight, leftSilence);
            }
            const Span removal{gapStart + keepLeft, gapEnd - keepRight};
            bool made = false;
            // Protected zones are cut out of the removal. A remaining part is kept if it holds a
            // removed word whole or is longer than the crossfade.
            for (const Span& part : withoutProtected(removal, zones)) {
                const bool holdsWord = std::any_of(removedInGap.begin(), removedInGap.end(), [&](const Candidate* word) {
                    return word->span.start >= part.start && word->span.end <= part.end;
                });
                // A cut shorter than the sound's blend gains nothing and would blur the words around it.
                if (holdsWord || part.end - part.start > crossfade) {
                    removals.push_back(part);
                    made = true;
                }
            }
            // A gap counts as one shortened pause however many parts it yields.
            if (made && !removesWords) {
                ++cut.pausesShortened;
            }
        }
        for (const Candidate* word : removedInGap) {
            cut.removedWords.push_back(word->index);
            // A word marked deleted counts as deleted; every other removed word was a filler.
            if (word->fate == Candidate::Fate::deleted) {
                ++cut.deletedWordsRemoved;
            } else {
                ++cut.fillersRemoved;
            }
        }
        removedInGap.clear();
    };
    for (const Candidate& word : inClip) {
        if (word.fate != Candidate::Fate::kept) {
            removedInGap.push_back(&word);
            continue;
        }
        // Kept words can overlap, so the gap end never falls before gapStart, and gapStart only
        // moves forward.
        closeGap(std::max(word.span.start, gapStart), false);
        gapStart = std::max(gapStart, word.span.end);
        atClipStart = false;
    }
    // The last gap runs to the clip's end and may still hold removed words.
    closeGap(std::max(clipEnd, gapStart), true);

    // Removals from different gaps, or split by zones, are sorted by start, and taking the max at
    // each end merges overlapping removals into one hole.
    std::sort(removals.begin(), removals.end(), [](const Span& a, const Span& b) { return a.start < b.start; });
    double pieceStart = clipStart;
    for (const Span& removal : removals) {
        if (removal.start > pieceStart) {
            cut.pieces.push_back({pieceStart, removal.start});
        }
        pieceStart = std::max(pieceStart, removal.end);
    }
    // There is always at least one piece: if the removals reach the clip's end and no piece was
    // made before, an empty piece at pieceStart is added.
    if (pieceStart < clipEnd || cut.pieces.empty()) {
        cut.pieces.push_back({pieceStart, std::max(pieceStart, clipEnd)});
    }
    // Gaps append words in start order; sorting puts them in transcript index order.
    std::sort(cut.removedWords.begin(), cut.removedWords.end());
    return cut;
}

std::string tightenedCutSummary(const TightenedCut& cut)
{
    // Picks the singular only for exactly one: 1 pause, 0 pauses, 2 pauses.
    const auto counted = [](std::size_t count, const char* one, const char* many) {
        return std::to_string(count) + " " + (count == 1 ? one : many);
    };
    std::string text = "Removed " + counted(cut.pausesShortened, "pause", "pauses");
    // With deletions, the summary reads like 'Removed 2 pauses, 3 filler words and 1 deleted word
    // (4.0 s)'; the seconds are removedSeconds() to one decimal.
    if (cut.deletedWordsRemoved > 0) {
        text += ", " + counted(cut.fillersRemoved, "filler word", "filler words") + " and " +
                counted(cut.deletedWordsRemoved, "deleted word", "deleted words");
    } else {
        text += " and " + counted(cut.fillersRemoved, "filler word", "filler words");
    }
    char seconds[32] = {};
    std::snprintf(seconds, sizeof seconds, " (%.1f s)", cut.removedSeconds());
    return text + seconds;
}

} // namespace orvane
