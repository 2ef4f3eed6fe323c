/*
 * Turns the studio's current state into a self-contained ClipExportJob and runs it.
 * makeClipExportJob reads the view model and project once; runClipExportJob hands the job to the
 * exporter, then writes the .srt beside the clip. makeClipExportJob and cutClipSeconds clamp the
 * range the same way (start at least 0, length at least 1 s), so the subtitles, the tightened cut
 * and the length estimate all cover one range. clipFileName and clipSavedStatus make the name and
 * message around an export.
 */
#include "ClipExportJob.h"

#include "CropGeometry.h"
#include "StudioViewModel.h"
#include "VideoToolboxExporter.h"

#include "SubRipWriter.h"
#include "Utf8Text.h"
#include "WriteFileAtomically.h"

#include <QTextBoundaryFinder>

#include <algorithm>
#include <cmath>

namespace orvane {
namespace {

constexpr double kUntitledClipSeconds = 30.0;
constexpr double kShortestClipSeconds = 1.0;
// "9999-", the longest number Export All puts in front of a clip's name.
constexpr std::size_t kClipNumberBytes = 5;

// Each phrase becomes one SubRip cue with its start, end, text and speaker, written to the clip's
// path with .srt in place of its extension.
Status writeSubtitles(const std::vector<CaptionPhraseTiming>& phrases, const std::filesystem::path& clip)
{
    std::vector<CaptionCue> cues;
    for (const CaptionPhraseTiming& phrase : phrases) {
        cues.push_back(CaptionCue{phrase.start, phrase.end, phrase.text(), phrase.speaker});
    }
    return writeFileAtomically(subtitlePathFor(clip), buildSubRip(cues));
}

} // namespace

QString clipFileName(const std::optional<ViralHookClip>& hook)
{
    // Without a highlight the name starts from orvane-clip.
    const QString title = hook ? QString::fromStdString(hook->title) : QStringLiteral("orvane-clip");
    // Only spaces become dashes; other punctuation and whitespace are dropped by the loop below.
    const QString dashed = title.toLower().replace(QChar(u' '), QChar(u'-'));
    QString kept;
    // Judged per user-perceived character so an accented letter keeps its accent.
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, dashed);
    qsizetype start = 0;
    while (characters.toNextBoundary() != -1) {
        const qsizetype end = characters.position();
        const QString character = dashed.mid(start, end - start);
        // A character's first code point decides whether the whole character is kept, so a letter
        // with combining marks stays whole, while one starting with a symbol goes.
        const char32_t first = character.toUcs4().value(0);
        if (character == QStringLiteral("-") || QChar::isLetterOrNumber(first)) {
            kept += character;
        }
        start = end;
    }
    // Room for the batch's "NN-" in front and the ending, within the file system's limit.
    const QString ending = QStringLiteral("-9x16.mp4");
    // With a 255-byte limit this leaves 255 - 5 - 9 = 241 bytes for the title; the ending is
    // ASCII, so its length in characters equals its length in bytes.
    const std::size_t room = kLongestFileNameBytes - kClipNumberBytes - static_cast<std::size_t>(ending.size());
    const QByteArray bytes = kept.toUtf8();
    // The cut counts UTF-8 bytes, the unit the limit is in, not QString characters.
    const std::string_view shortened = utf8Prefix(std::string_view(bytes.constData(), bytes.size()), room);
    return QString::fromUtf8(shortened.data(), static_cast<qsizetype>(shortened.size())) + ending;
}

ClipExportJob makeClipExportJob(const StudioViewModel& model, const std::optional<ViralHookClip>& hook,
                                const std::filesystem::path& destination, bool playheadFraming)
{
    const StudioProject& project = model.project();
    ClipExportJob job;
    job.mode = model.cropMode();
    // The single export takes the camera active at the playhead; otherwise the camera shown at the
    // highlight's start, or at 0 s.
    job.camera = playheadFraming ? model.activeCamera() : model.cameraShownAt(hook ? hook->start : 0.0);
    job.destination = destination;
    job.source = project.sourceURL;
    // With no source the job stays a sample: runClipExportJob then uses only its mode, camera and
    // destination, and every later field keeps its default.
    if (!job.source) {
        return job;
    }
    job.startSeconds = hook ? hook->start : 0.0;
    // Without a highlight the end is the episode's duration capped at 30 s, e.g. 12 for a
    // 12-second episode.
    job.endSeconds = hook ? hook->end : std::min(project.durationSeconds, kUntitledClipSeconds);
    // A time that is not a number (a plan read earlier may hold one) exports the shortest clip from 0.
    if (!std::isfinite(job.startSeconds) || !std::isfinite(job.endSeconds)) {
        // E.g. start 5 with end NaN gives 5 to 5, which the one-second minimum below makes 5 to 6
        // s; a NaN start becomes 0 to 0.
        job.startSeconds = std::isfinite(job.startSeconds) ? job.startSeconds : 0.0;
        job.endSeconds = job.startSeconds;
    }
    // The clean voice track is used only when studio-clean audio and DeepFilterNet are both on;
    // otherwise cleanAudio stays empty.
    if (model.audioMode() == AudioAuditMode::studioClean && model.enableDeepFilterNet()) {
        job.cleanAudio = project.cleanAudioURL;
    }
    // An episode recorded as several camera files: each frame's picture comes from its camera's file.
    job.finishing.sources = project.sources;
    job.finishing.camera = job.camera;
    if (model.enableMetalFaceTrack()) {
        const SpeakerFaces& faces = model.speakerFaces();
        // A camera file's cut sits in the middle of its own picture, not at a seat of one shared picture.
        job.cropCenterX = faces.camerasAreFiles() ? faces.seatCenterX(job.camera)
                          : playheadFraming       ? model.activeCropCenterX()
                                                  : cameraCenterX(job.camera);
        const CameraAim aim = model.cameraAimAt(job.camera, playheadFraming ? model.playheadSeconds() : job.startSeconds);
        // A fixed aim is passed only when the camera is aimed at a face at that moment; any other
        // kind leaves fixedAim unset.
        if (aim.kind == CameraAim::Kind::face) {
            job.finishing.fixedAim = aim.face;
        }
    }
    // Following the speaker needs 9:16 single framing, speaker detection, face tracking and no
    // manual camera override; otherwise the clip keeps its one camera.
    if (job.mode == CropFramingMode::single916 && model.enableSortformer() && model.enableMetalFaceTrack() &&
        !model.manualCameraOverride()) {
        job.finishing.followSegments = project.cameraSegments;
        job.finishing.faces = model.speakerFaces();
    }
    // The same range the exporter cuts: from the clamped start, at least a second long.
    const double clipStart = std::max(job.startSeconds, 0.0);
    // E.g. start -2 and end 10 give clipStart 0 with length 12, so 0 to 12 s; start 4 and end 4.5
    // give 4 to 5 s.
    const double clipLength = std::max(job.endSeconds - job.startSeconds, kShortestClipSeconds);
    // Phrases are gathered even without burned-in captions, since the subtitle file is written
    // either way.
    job.subtitles = clipCaptionPhrases(project.words, project.cameraSegments, clipStart, clipStart + clipLength);
    if (model.enableBroadcastCaptions()) {
        job.finishing.captions = job.subtitles;
        job.finishing.captionLook = model.captionLook();
        job.finishing.captionsFaceFramed = model.enableMetalFaceTrack();
    }
    job.finishing.normaliseLoudness = true;
    // Deleted words are left out even with tightening off, so a cut is planned whenever any exist.
    if (model.tightenCuts() || !project.deletedWords.empty()) {
        const TightenedCut cut = planTightenedCut(clipStart, clipStart + clipLength, project.words,
                                                  project.cameraSegments, clipCutSettings(project, model.tightenCuts()));
        if (cut.cutsAnything()) {
            job.finishing.pieces = cut.pieces;
        }
        // With tightening off, a summary appears only when deleted words were actually removed
        // from this clip.
        if (model.tightenCuts() || cut.deletedWordsRemoved > 0) {
            job.tightenSummary = tightenedCutSummary(cut);
        }
    }
    return job;
}

TightenSettings clipCutSettings(const StudioProject& project, bool tighten)
{
    TightenSettings settings;
    settings.tighten = tighten;
    settings.deleted.ranges = project.deletedWords;
    return settings;
}

double cutClipSeconds(const StudioProject& project, const ViralHookClip& hook, bool tighten)
{
    if (!std::isfinite(hook.start) || !std::isfinite(hook.end)) {
        // A non-finite highlight counts as the shortest clip, like the job makeClipExportJob
        // builds for it.
        return kShortestClipSeconds;
    }
    const double clipStart = std::max(hook.start, 0.0);
    const double clipLength = std::max(hook.end - hook.start, kShortestClipSeconds);
    return planTightenedCut(clipStart, clipStart + clipLength, project.words, project.cameraSegments,
                            clipCutSettings(project, tighten))
        .tightenedSeconds();
}

QString clipSavedStatus(const ClipExportJob& job, const QString& saved)
{
    if (!job.tightenSummary) {
        return saved;
    }
    return saved + QStringLiteral(". ") + QString::fromStdString(*job.tightenSummary);
}

std::filesystem::path subtitlePathFor(const std::filesystem::path& clip)
{
    std::filesystem::path path = clip;
    // Only the last extension is replaced, e.g. talk.mp4 becomes talk.srt; a name without one
    // gains .srt.
    return path.replace_extension(".srt");
}

Result<ExportReceipt> runClipExportJob(const ClipExportJob& job, const ExportProgress& progress)
{
    // A refused destination fails before the exporter is called or anything is written.
    if (job.refused) {
        return *job.refused;
    }
    if (!job.source) {
        return VideoToolboxExporter::exportSampleVerticalHEVC(job.mode, job.camera, job.destination, progress);
    }
    auto receipt = VideoToolboxExporter::exportVerticalHEVC(*job.source, job.cleanAudio, job.startSeconds,
                                                            job.endSeconds, job.cropCenterX, job.mode, job.destination,
                                                            progress, defaultClipEncoderSettings(), job.finishing);
    if (receipt && !job.subtitles.empty()) {
        // A tightened clip's subtitles follow its cut, as its burned-in captions do.
        const std::vector<CaptionPhraseTiming> subtitles =
            receipt->keptPieces.empty() ? job.subtitles
                                        : tightenedCaptionPhrases(job.subtitles, std::max(job.startSeconds, 0.0),
                                                                  job.finishing.pieces, receipt->keptPieces);
        // A subtitle write that fails makes the whole result an error, even though the clip itself
        // was written.
        if (auto written = writeSubtitles(subtitles, job.destination); !written) {
            return written.error();
        }
    }
    return receipt;
}

} // namespace orvane
