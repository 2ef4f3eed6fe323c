#pragma once

#include "ProjectDocument.h"
#include "StudioProject.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace orvane {

// Turning a project's edits into what the studio shows, and the rules an edit obeys.
//
// The analysis plan in a project file is never changed: the episode the studio shows is the
// mapped plan with the edits laid over it. Highlight edits give the project's `hooks` and caption
// corrections replace the text of the project's transcript words (times kept), so every reader of
// the project (preview captions, the caption editor, caption and transcript files, burned-in
// captions, timelines) sees the corrected episode without knowing about edits; the captions read
// those words through captionWords (CaptionWords.h).

inline constexpr double kHighlightMinimumSeconds = 1.0;
inline constexpr double kTrimSnapSeconds = 0.3;
inline constexpr double kAddedHighlightSeconds = 30.0;

// `base` with the edits applied: each chosen voice on its camera file (the highlights' speakers
// and cuts then counted again), hooks renamed, trimmed, deleted and added (added ones after the
// analysis's, in the order they were added), and corrected words. An edit naming a rank the base
// does not have is skipped, so edits survive a re-analysis that drops a highlight.
StudioProject applyEdits(const StudioProject& base, const ProjectEdits& edits);

// Corrected copies of `words`: each word whose start and end match a correction takes its text.
std::vector<TranscriptWord> correctedWords(const std::vector<TranscriptWord>& words,
                                           const std::vector<CaptionCorrection>& corrections);

// The edits worth keeping after a re-analysis produced `base`: every highlight edit, and the
// caption corrections whose word times still exist, and the voices' cameras whose voice and camera
// file the new analysis still has.
ProjectEdits editsThatFit(const ProjectEdits& edits, const StudioProject& base);

// Edit builders. Each returns the new edit list; none changes its argument.
ProjectEdits withRenamedHighlight(ProjectEdits edits, std::int64_t rank, const std::string& title);
ProjectEdits withDeletedHighlight(ProjectEdits edits, std::int64_t rank);
ProjectEdits withTrimmedHighlight(ProjectEdits edits, std::int64_t rank, double start, double end);
// Adds a highlight of kAddedHighlightSeconds from `playhead`, clamped to the episode; its rank is
// one past the highest rank the project has ever used. Absent when the episode is shorter than the
// minimum highlight.
std::optional<ProjectEdits> withAddedHighlight(ProjectEdits edits, const StudioProject& shown, double playhead,
                                               std::int64_t* newRank = nullptr);
// Sets (or, with the word's own text, removes) the correction of the word with these times.
ProjectEdits withCorrectedWord(ProjectEdits edits, const TranscriptWord& original, const std::string& text);

// Cuts the words out of every highlight (or, with `deleted` false, restores them); each word is
// known by its times, so a deletion survives caption corrections and a re-analysis that keeps it.
ProjectEdits withDeletedWords(ProjectEdits edits, std::span<const TranscriptWord> words, bool deleted);

// Shows every turn of `speaker` on camera file `camera`, replacing an earlier choice for that voice.
ProjectEdits withVoiceCamera(ProjectEdits edits, const std::string& speaker, std::int64_t camera);

enum class TrimEdge { start, end };

// Where a dragged handle lands: on the nearest word boundary (word starts for the start handle,
// word ends for the end handle) within kTrimSnapSeconds, then held so the highlight stays at least
// kHighlightMinimumSeconds long and inside [0, episodeSeconds]. `words` are in time order.
double trimmedEdge(TrimEdge edge, double proposed, double otherEdge, double episodeSeconds,
                   const std::vector<TranscriptWord>& words);

// The episode length the edits are held to.
double episodeSeconds(const StudioProject& project);

} // namespace orvane
