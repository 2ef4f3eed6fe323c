/*
 * Turns a project's stored edits into the episode the studio shows, and builds new edit lists one
 * change at a time. applyEdits copies the analysed StudioProject, replaces word texts through
 * correctedWords, adds the deleted words, moves voices onto camera files and then rebuilds the
 * hook list from the highlight edits, matched by rank. editsThatFit trims an edit list to what a
 * freshly analysed base can still carry. The with* builders take the edits by value and return a
 * changed copy; the highlight builders share editFor, which creates a rank's record the first time
 * it is touched and so keeps highlight edits in first-touched order. trimmedEdge and
 * withAddedHighlight hold times to episodeSeconds and kHighlightMinimumSeconds.
 */
#include "ProjectEditing.h"

#include "ClockText.h"
#include "EpisodeCameras.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

namespace orvane {
namespace {

// Finds the one edit record of `rank`, or appends an empty one, so each rank has at most one entry
// and new ranks are listed in the order they were first touched. The returned reference points
// into the vector and is invalidated by the next push_back, so callers use it at once.
HighlightEdit& editFor(ProjectEdits& edits, std::int64_t rank)
{
    for (HighlightEdit& edit : edits.highlights)
        if (edit.rank == rank) return edit;
    HighlightEdit edit;
    edit.rank = rank;
    edits.highlights.push_back(edit);
    return edits.highlights.back();
}

using TimeKey = std::pair<double, double>;

// Speakers in order of first appearance and the number of camera changes inside [start, end].
void describeRange(ViralHookClip& clip, const std::vector<CameraSwitchSegment>& segments)
{
    // Both fields are counted again from nothing, so a clip that was trimmed or whose cameras were
    // reassigned keeps no old counts.
    clip.speakers.clear();
    clip.cameraCuts = 0;
    std::optional<std::int64_t> lastCamera;
    for (const CameraSwitchSegment& segment : segments) {
        // A segment that only touches the clip at an edge (segment.end == clip.start) does not
        // overlap it and is skipped.
        if (segment.end <= clip.start || segment.start >= clip.end) continue;
        if (std::find(clip.speakers.begin(), clip.speakers.end(), segment.camera) == clip.speakers.end())
            clip.speakers.push_back(segment.camera);
        // A cut is counted each time consecutive overlapping segments change camera; cameras 1, 1,
        // 2, 1 give 2 cuts.
        if (lastCamera && *lastCamera != segment.camera) ++clip.cameraCuts;
        lastCamera = segment.camera;
    }
    // A range that no segment overlaps still gets one entry, so the list is never empty.
    if (clip.speakers.empty()) clip.speakers.push_back(1);
}

// Quotes at most the first eight words that start inside [start, end), found by binary search
// because words are in start order. With no such word the result is an empty string, not empty
// quotes.
std::string addedHook(const std::vector<TranscriptWord>& words, double start, double end)
{
    constexpr std::size_t kHookWords = 8;
    std::string text;
    std::size_t count = 0;
    const auto first = std::lower_bound(words.begin(), words.end(), start,
                                        [](const TranscriptWord& word, double t) { return word.start < t; });
    for (auto it = first; it != words.end() && it->start < end && count < kHookWords; ++it, ++count)
        text += (text.empty() ? "" : " ") + it->text;
    return text.empty() ? std::string() : "\u201C" + text + "\u2026\u201D";
}

} // namespace

double episodeSeconds(const StudioProject& project)
{
    // A non-finite duration counts as 0 and a negative one is held at 0, so every limit taken from
    // it is finite and not negative.
    return std::isfinite(project.durationSeconds) ? std::max(0.0, project.durationSeconds) : 0.0;
}

std::vector<TranscriptWord> correctedWords(const std::vector<TranscriptWord>& words,
                                           const std::vector<CaptionCorrection>& corrections)
{
    std::vector<TranscriptWord> out = words;
    if (corrections.empty()) return out;
    // Corrections are looked up by their exact (start, end) pair; when two corrections share the
    // same times, the later one wins. A word matches only if both of its doubles are exactly equal
    // to a correction's.
    std::map<TimeKey, const std::string*> byTime;
    for (const CaptionCorrection& correction : corrections) byTime[{correction.start, correction.end}] = &correction.text;
    for (TranscriptWord& word : out)
        if (const auto found = byTime.find({word.start, word.end}); found != byTime.end()) word.text = *found->second;
    return out;
}

StudioProject applyEdits(const StudioProject& base, const ProjectEdits& edits)
{
    // Order matters: words are corrected first so addedHook quotes corrected text, and cameras are
    // reassigned before added clips count their speakers and cuts.
    StudioProject project = base;
    project.words = correctedWords(base.words, edits.captions);
    for (const DeletedWord& word : edits.deletedWords) project.deletedWords.push_back({word.start, word.end});
    // Voice choices take effect only when the sources are separate camera files; otherwise they
    // are left in the edits and change nothing here.
    if (!edits.voiceCameras.empty() && camerasAreFiles(base.sources)) {
        for (const VoiceCamera& choice : edits.voiceCameras)
            project.cameraSegments =
                assignVoiceToCamera(std::move(project.cameraSegments), base.sources, choice.speaker, choice.camera);
        for (ViralHookClip& clip : project.hooks) describeRange(clip, project.cameraSegments);
    }
    // With no highlight edits, the analysis hooks are returned as they are, after any camera
    // recount.
    if (edits.highlights.empty()) return project;

    std::vector<ViralHookClip> hooks;
    hooks.reserve(base.hooks.size() + edits.highlights.size());
    std::map<std::int64_t, const HighlightEdit*> byRank;
    // If a rank appears more than once, the map keeps the last edit for it.
    for (const HighlightEdit& edit : edits.highlights) byRank[edit.rank] = &edit;

    // A trim applies only when both ends are present, and the duration is derived from them so it
    // always matches the new range.
    auto applyTo = [&](ViralHookClip clip, const HighlightEdit& edit) {
        if (edit.title) clip.title = *edit.title;
        if (edit.start && edit.end) {
            clip.start = *edit.start;
            clip.end = *edit.end;
            clip.duration = clip.end - clip.start;
        }
        return clip;
    };
    // Analysis hooks keep their order. Untouched ones pass through unchanged, and a rank marked
    // deleted or added removes the analysis hook with that rank.
    for (const ViralHookClip& clip : project.hooks) {
        const auto found = byRank.find(clip.rank);
        if (found == byRank.end()) {
            hooks.push_back(clip);
        } else if (!found->second->deleted && !found->second->added) {
            hooks.push_back(applyTo(clip, *found->second));
        }
    }
    // Added highlights follow in edit order; one that is deleted or has no range is skipped. Each
    // one quotes its hook from the corrected words and counts speakers and cuts from the current
    // camera segments.
    for (const HighlightEdit& edit : edits.highlights) {
        if (!edit.added || edit.deleted || !edit.start || !edit.end) continue;
        ViralHookClip clip(edit.rank, edit.title.value_or(std::string()), *edit.start, *edit.end, 85,
                           addedHook(project.words, *edit.start, *edit.end), "Added in the studio.", 0, {});
        describeRange(clip, project.cameraSegments);
        hooks.push_back(clip);
    }
    project.hooks = std::move(hooks);
    return project;
}

ProjectEdits editsThatFit(const ProjectEdits& edits, const StudioProject& base)
{
    // Highlight edits are all kept, because applyEdits already skips ranks the base lacks.
    ProjectEdits kept;
    kept.highlights = edits.highlights;
    std::map<TimeKey, bool> times;
    for (const TranscriptWord& word : base.words) times[{word.start, word.end}] = true;
    // A correction or deleted word survives only if a word of the new transcript has exactly the
    // same start and end.
    for (const CaptionCorrection& correction : edits.captions)
        if (times.count({correction.start, correction.end})) kept.captions.push_back(correction);
    for (const DeletedWord& word : edits.deletedWords)
        if (times.count({word.start, word.end})) kept.deletedWords.push_back(word);
    // A voice choice survives when some new segment has that speaker and cameraFile finds the
    // camera among the new sources.
    for (const VoiceCamera& choice : edits.voiceCameras) {
        const bool speaks = std::any_of(base.cameraSegments.begin(), base.cameraSegments.end(),
                                        [&](const CameraSwitchSegment& s) { return s.speaker == choice.speaker; });
        if (speaks && cameraFile(base.sources, choice.camera)) kept.voiceCameras.push_back(choice);
    }
    return kept;
}

ProjectEdits withDeletedWords(ProjectEdits edits, std::span<const TranscriptWord> words, bool deleted)
{
    // Words are matched by exact times. Deleting a word that is already deleted, or restoring one
    // that is not, changes nothing, so repeating a call is harmless.
    for (const TranscriptWord& word : words) {
        const DeletedWord key{word.start, word.end};
        const auto at = std::find(edits.deletedWords.begin(), edits.deletedWords.end(), key);
        if (deleted && at == edits.deletedWords.end()) edits.deletedWords.push_back(key);
        if (!deleted && at != edits.deletedWords.end()) edits.deletedWords.erase(at);
    }
    // The sort keeps deletedWords ordered by (start, end), whatever order `words` arrived in.
    std::sort(edits.deletedWords.begin(), edits.deletedWords.end(), [](const DeletedWord& a, const DeletedWord& b) {
        return std::pair(a.start, a.end) < std::pair(b.start, b.end);
    });
    return edits;
}

ProjectEdits withVoiceCamera(ProjectEdits edits, const std::string& speaker, std::int64_t camera)
{
    auto& choices = edits.voiceCameras;
    // A voice that was already chosen keeps its place and takes the new camera, so the list stays
    // in order of first choice.
    const auto at = std::find_if(choices.begin(), choices.end(), [&](const VoiceCamera& c) { return c.speaker == speaker; });
    if (at == choices.end())
        choices.push_back({speaker, camera});
    else
        at->camera = camera;
    return edits;
}

ProjectEdits withRenamedHighlight(ProjectEdits edits, std::int64_t rank, const std::string& title)
{
    editFor(edits, rank).title = title;
    return edits;
}

ProjectEdits withDeletedHighlight(ProjectEdits edits, std::int64_t rank)
{
    // The record, with any title or trim, stays in place. applyEdits drops the analysis hook of
    // this rank, and it skips an added highlight once it is flagged deleted.
    editFor(edits, rank).deleted = true;
    return edits;
}

ProjectEdits withTrimmedHighlight(ProjectEdits edits, std::int64_t rank, double start, double end)
{
    HighlightEdit& edit = editFor(edits, rank);
    edit.start = start;
    edit.end = end;
    return edits;
}

std::optional<ProjectEdits> withAddedHighlight(ProjectEdits edits, const StudioProject& shown, double playhead,
                                               std::int64_t* newRank)
{
    // Example: in a 100 s episode, playhead 99.5 starts at min(99.5, 99) = 99 and ends at min(129,
    // 100) = 100, which is a one-second highlight. Playhead 10 gives 10 to 40.
    const double episode = episodeSeconds(shown);
    if (episode < kHighlightMinimumSeconds) return std::nullopt;
    double start = std::isfinite(playhead) ? std::clamp(playhead, 0.0, episode) : 0.0;
    start = std::min(start, episode - kHighlightMinimumSeconds);
    const double end = std::min(start + kAddedHighlightSeconds, episode);

    // The new rank is one past the highest rank in the shown hooks and in every edit record,
    // deleted or added ones included, so it differs from every rank currently in either list.
    std::int64_t rank = 0;
    for (const ViralHookClip& clip : shown.hooks) rank = std::max(rank, clip.rank);
    for (const HighlightEdit& edit : edits.highlights) rank = std::max(rank, edit.rank);
    ++rank;

    HighlightEdit added;
    added.rank = rank;
    added.added = true;
    added.title = "New Highlight at " + minutesSecondsText(start);
    added.start = start;
    added.end = end;
    edits.highlights.push_back(added);
    // The rank is reported only when the caller passed a pointer.
    if (newRank) *newRank = rank;
    return edits;
}

ProjectEdits withCorrectedWord(ProjectEdits edits, const TranscriptWord& original, const std::string& text)
{
    auto& captions = edits.captions;
    // captions are kept sorted by (start, end), so lower_bound finds either the existing
    // correction or the insertion point that keeps that order.
    const auto at = std::lower_bound(captions.begin(), captions.end(), std::make_pair(original.start, original.end),
                                     [](const CaptionCorrection& c, const TimeKey& key) {
                                         return std::make_pair(c.start, c.end) < key;
                                     });
    const bool exists = at != captions.end() && at->start == original.start && at->end == original.end;
    // Giving a word back its own text removes its correction instead of storing a no-op.
    // Correcting "teh" to "the" stores a correction; setting it back to "teh" erases it.
    if (text == original.text) {
        if (exists) captions.erase(at);
    } else if (exists) {
        at->text = text;
    } else {
        captions.insert(at, CaptionCorrection{original.start, original.end, text});
    }
    return edits;
}

double trimmedEdge(TrimEdge edge, double proposed, double otherEdge, double episodeSeconds,
                   const std::vector<TranscriptWord>& words)
{
    // A non-finite drag falls back to the episode's edge on that handle's side.
    if (!std::isfinite(proposed)) proposed = edge == TrimEdge::start ? 0.0 : episodeSeconds;
    double best = proposed;
    // Only boundaries within kTrimSnapSeconds qualify. The `<=` below lets a later boundary at an
    // equal distance win.
    double bestDistance = kTrimSnapSeconds;
    // Words are in time order, so the boundaries near the handle sit around one search position.
    const auto boundary = [edge](const TranscriptWord& word) { return edge == TrimEdge::start ? word.start : word.end; };
    // lower_bound relies on the chosen boundaries rising along `words`.
    const auto near = std::lower_bound(words.begin(), words.end(), proposed - kTrimSnapSeconds,
                                       [&](const TranscriptWord& word, double t) { return boundary(word) < t; });
    for (auto it = near; it != words.end() && boundary(*it) <= proposed + kTrimSnapSeconds; ++it) {
        const double distance = std::abs(boundary(*it) - proposed);
        if (distance <= bestDistance) {
            best = boundary(*it);
            bestDistance = distance;
        }
    }
    // Example: a start handle at 12.1 with a word starting at 12.0 snaps to 12.0. With otherEdge
    // 12.5, the start is then held to at most max(0, 12.5 - 1) = 11.5.
    if (edge == TrimEdge::start)
        return std::clamp(best, 0.0, std::max(0.0, std::min(otherEdge, episodeSeconds) - kHighlightMinimumSeconds));
    // The end is held between otherEdge + 1 and the episode end. That lower bound is capped at the
    // episode end, so it never exceeds the upper bound that std::clamp requires.
    return std::clamp(best, std::min(std::max(otherEdge, 0.0) + kHighlightMinimumSeconds, episodeSeconds), episodeSeconds);
}

} // namespace orvane
