#pragma once

#include "CaptionLook.h"
#include "PlanDocument.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace orvane {

// The newest project file layout this build reads and writes. A file with a higher number is
// refused whole rather than half-read.
inline constexpr std::int64_t kProjectFormatVersion = 1;
inline constexpr const char* kProjectFileExtension = ".orvane";

// The recording a project belongs to, as it was when analysed. Size, modification time, inode and
// a digest of the file's first and last mebibyte tell whether the cached analysis still fits the
// file: a copy made with its time kept (cp -p) has the size and time of the one it replaced.
struct RecordingStamp {
    std::filesystem::path path;
    std::int64_t sizeBytes = 0;
    std::int64_t modifiedNs = 0; // since the Unix epoch
    // Absent in projects saved before they were kept; then only what the project has is compared.
    std::optional<std::uint64_t> inode;
    std::optional<std::string> endsDigest;

    bool operator==(const RecordingStamp&) const = default;
};

// What the user changed about one highlight, keyed by its rank. A highlight added by hand carries
// its title and range; one of the analysis carries only what was changed.
struct HighlightEdit {
    std::int64_t rank = 0;
    bool added = false;
    bool deleted = false;
    std::optional<std::string> title;
    std::optional<double> start;
    std::optional<double> end;

    bool operator==(const HighlightEdit&) const = default;
};

// A corrected caption word: the word of the transcript with these times shows `text` instead.
struct CaptionCorrection {
    double start = 0.0;
    double end = 0.0;
    std::string text;

    bool operator==(const CaptionCorrection&) const = default;
};

// A transcript word the user cut out of the highlights, known by its times.
struct DeletedWord {
    double start = 0.0;
    double end = 0.0;

    bool operator==(const DeletedWord&) const = default;
};

// The camera file the user chose to show one voice (a speaker of the analysis) in an episode
// recorded as several files; camera numbers as in EpisodeCameras.h.
struct VoiceCamera {
    std::string speaker;
    std::int64_t camera = 1;

    bool operator==(const VoiceCamera&) const = default;
};

// Every edit of a project, kept apart from the analysis so the plan stays as the tool wrote it.
// Highlight edits are in the order the highlights were first touched (added ones are listed in the
// rail in that order); corrections are sorted by time.
struct ProjectEdits {
    std::vector<HighlightEdit> highlights;
    std::vector<CaptionCorrection> captions;
    // Sorted by time; written only when there are any, so older projects read and write as before.
    std::vector<DeletedWord> deletedWords;
    // One per voice, in the order first chosen; written only when there are any.
    std::vector<VoiceCamera> voiceCameras;

    bool operator==(const ProjectEdits&) const = default;
};

// One project file: the recording, the analysis plan as read, and the edits.
struct ProjectDocument {
    std::int64_t version = kProjectFormatVersion;
    RecordingStamp recording;
    CLIAnalyzePlan plan;
    ProjectEdits edits;
    // How the project's captions look; absent in files written before looks could be chosen (and
    // then the built-in look), so such files open and save unchanged.
    std::optional<CaptionLook> captionLook;
    // Frames a second the last vertical export of this recording reached on this computer; absent
    // until one is made (and in files written before it was kept).
    std::optional<double> measuredExportFps;

    bool operator==(const ProjectDocument&) const = default;
};

} // namespace orvane
