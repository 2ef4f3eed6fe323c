/*
 * Reads and writes the project file: a JSON object holding the format name, the version, the
 * recording stamp, the analysis plan, the edits, and an optional caption look and export rate.
 * Reading parses the bytes, then readDocument walks the tree with strict_json's Object helpers,
 * which throw JsonReadFailure at the first fault; readProjectDocument turns both parse errors and
 * that exception into a StudioError result. The plan is read before the edits because its
 * duration, its last word and its camera files set the limits the edits are checked against.
 * Writing mirrors the readers: it builds one json value with the same keys and dumps it with
 * one-space indentation.
 */
#include "ProjectFile.h"

#include "DoubleText.h"
#include "EpisodeCameras.h"
#include "PlanReader.h"
#include "RecordJson.h"
#include "StrictJson.h"

#include <algorithm>
#include <cmath>

namespace orvane {
namespace {

using nlohmann::json;
using namespace strict_json;

// The exact value the "format" key must hold; any other text refuses the file.
constexpr const char* kFormatName = "orvane-project";

[[noreturn]] void failOutside(const JsonPath& path, const std::string& what)
{
    // The message starts with the JSON path of the offending value, under the project domain's
    // outside-episode code.
    throw JsonReadFailure{{kProjectErrorDomain, kProjectErrorOutsideEpisode, path.text() + ": " + what}};
}

// A time an edit may hold: finite and within [0, limit].
double timeWithin(const Object& fields, std::string_view key, double limit)
{
    const JsonPath path = fields.path().key(key);
    const double value = fields.number(key);
    // NaN is caught here, because it would pass both comparisons below.
    if (!std::isfinite(value)) failOutside(path, "not a finite time");
    if (value < 0.0) failOutside(path, doubleText(value) + " is before the start of the episode");
    if (value > limit)
        failOutside(path, doubleText(value) + " is past the end of the episode (" + doubleText(limit) + ")");
    return value;
}

bool flag(const Object& fields, std::string_view key)
{
    // A missing flag reads as false. A value that is present but not boolean, such as 1 or "yes",
    // is an error.
    const json* value = fields.find(key);
    if (value == nullptr) return false;
    if (!value->is_boolean()) failExpected(fields.path().key(key), "true or false", *value);
    return value->get<bool>();
}

RecordingStamp readRecording(const json& value, const JsonPath& path)
{
    const Object fields(value, path);
    RecordingStamp recording;
    recording.path = fields.text("path");
    recording.sizeBytes = fields.integer("size_bytes");
    recording.modifiedNs = fields.integer("modified_ns");
    // The inode is stored signed (see writeProjectDocument); this cast gives back the same 64
    // bits, so -1 reads as 2^64 - 1.
    if (const auto inode = fields.optionalInteger("inode")) recording.inode = static_cast<std::uint64_t>(*inode);
    recording.endsDigest = fields.optionalText("ends_crc32");
    return recording;
}

HighlightEdit readHighlightEdit(const json& value, const JsonPath& path, double episodeEnd)
{
    const Object fields(value, path);
    HighlightEdit edit;
    edit.rank = fields.integer("rank");
    edit.added = flag(fields, "added");
    edit.deleted = flag(fields, "deleted");
    edit.title = fields.optionalText("title");
    // An added highlight must have both times, while an analysis highlight has them only when it
    // was trimmed. Each time that is present must lie in [0, episode end].
    if (fields.find("start") || edit.added) edit.start = timeWithin(fields, "start", episodeEnd);
    if (fields.find("end") || edit.added) edit.end = timeWithin(fields, "end", episodeEnd);
    if (edit.added && !edit.title) failMissing(path.key("title"));
    // Times come in pairs: when only start is present the error names end as missing, and the
    // other way round.
    if (edit.start.has_value() != edit.end.has_value())
        failMissing(path.key(edit.start ? "end" : "start"));
    // Equal times fail too, so a stored range is never empty; start 5 with end 5 is refused.
    if (edit.start && !(*edit.start < *edit.end))
        failOutside(path.key("end"), "the highlight ends before it starts");
    return edit;
}

CaptionCorrection readCaptionCorrection(const json& value, const JsonPath& path, double transcriptEnd)
{
    const Object fields(value, path);
    CaptionCorrection correction;
    // Corrections are held to the caption limit, which may run past the media duration.
    correction.start = timeWithin(fields, "start", transcriptEnd);
    correction.end = timeWithin(fields, "end", transcriptEnd);
    correction.text = fields.text("text");
    return correction;
}

// The episode's end for highlight edits, and the later of it and the last word for corrections
// (a transcript may run a little past the media's stated duration).
struct EpisodeLimits {
    double highlights = 0.0;
    double captions = 0.0;
};

EpisodeLimits limitsOf(const CLIAnalyzePlan& plan)
{
    EpisodeLimits limits;
    // Example: a 600 s recording whose last word ends at 601.2 gives 600 for highlights and 601.2
    // for captions. Without a transcript both are 600. Non-finite word ends are ignored.
    limits.highlights = std::max(0.0, plan.media.durationSeconds);
    limits.captions = limits.highlights;
    if (plan.transcript && plan.transcript->words)
        for (const TranscriptWord& word : *plan.transcript->words)
            if (std::isfinite(word.end)) limits.captions = std::max(limits.captions, word.end);
    return limits;
}

// A voice's camera must be one of the episode's camera files.
VoiceCamera readVoiceCamera(const json& value, const JsonPath& path, std::int64_t cameraCount)
{
    const Object fields(value, path);
    VoiceCamera choice{fields.text("speaker"), fields.integer("camera")};
    // cameraCount is the number of camera files in the plan's sources. When there are none it is
    // 0, and every voice choice is refused.
    if (choice.camera < 1 || choice.camera > cameraCount)
        failExpected(path.key("camera"), "a camera file of the episode (1 to " + std::to_string(cameraCount) + ")",
                     *fields.find("camera"));
    return choice;
}

ProjectEdits readEdits(const json& value, const JsonPath& path, const EpisodeLimits& limits,
                       std::int64_t cameraCount)
{
    const Object fields(value, path);
    ProjectEdits edits;
    // Every list is optional when reading, and an absent one stays empty. The array helper hands
    // each element its own path, so an error names the element's position.
    if (const json* highlights = fields.find("highlights")) {
        const JsonPath highlightsPath = path.key("highlights");
        edits.highlights = array<HighlightEdit>(*highlights, highlightsPath, [&](const json& element, const JsonPath& at) {
            return readHighlightEdit(element, at, limits.highlights);
        });
    }
    if (const json* captions = fields.find("captions")) {
        const JsonPath captionsPath = path.key("captions");
        edits.captions = array<CaptionCorrection>(*captions, captionsPath, [&](const json& element, const JsonPath& at) {
            return readCaptionCorrection(element, at, limits.captions);
        });
    }
    if (const json* deleted = fields.find("deleted_words")) {
        const JsonPath deletedPath = path.key("deleted_words");
        // Deleted words are checked against the same limit as corrections, because both are known
        // by transcript word times.
        edits.deletedWords = array<DeletedWord>(*deleted, deletedPath, [&](const json& element, const JsonPath& at) {
            const Object word(element, at);
            return DeletedWord{timeWithin(word, "start", limits.captions), timeWithin(word, "end", limits.captions)};
        });
    }
    if (const json* voices = fields.find("voice_cameras")) {
        edits.voiceCameras = array<VoiceCamera>(*voices, path.key("voice_cameras"), [&](const json& element, const JsonPath& at) {
            return readVoiceCamera(element, at, cameraCount);
        });
    }
    return edits;
}

// Each key optional: what is absent keeps the built-in look.
CaptionLook readCaptionLook(const json& value, const JsonPath& path)
{
    const Object fields(value, path);
    CaptionLook look;
    // The keys are tried in this fixed order, and the first rejected value stops reading.
    for (const char* what : {"style", "font", "color", "highlight", "size", "place"}) {
        const std::optional<std::string> text = fields.optionalText(what);
        if (!text) continue;
        if (const auto problem = applyCaptionChoice(look, what, *text))
            failExpected(path.key(what), "a caption " + std::string(what), *fields.find(what));
    }
    return look;
}

json captionLookJson(const CaptionLook& look)
{
    // All six keys are always written, so a saved look reads back the same whatever the built-in
    // look is.
    return {{"style", captionStyleName(look.style)}, {"font", look.fontFamily},
            {"color", captionColorHex(look.text)},     {"highlight", captionColorHex(look.highlight)},
            {"size", captionSizeName(look.size)},      {"place", captionPlaceName(look.place)}};
}

ProjectDocument readDocument(const json& document)
{
    const JsonPath root;
    const Object fields(document, root);
    const std::string format = fields.text("format");
    // The format check comes first, so a JSON file of another kind is refused before its version
    // is read.
    if (format != kFormatName) failExpected(root.key("format"), "\"orvane-project\"", document.at("format"));
    ProjectDocument project;
    // The version is checked before anything else so a newer layout is never half-read.
    project.version = fields.integer("version");
    if (project.version > kProjectFormatVersion)
        throw JsonReadFailure{{kProjectErrorDomain, kProjectErrorNewerVersion,
                               "version " + std::to_string(project.version) +
                                   " was written by a newer Orvane; this one reads version " +
                                   std::to_string(kProjectFormatVersion) + " and older"}};
    // Versions below 1 are refused. A version at or below kProjectFormatVersion is accepted.
    if (project.version < 1) failExpected(root.key("version"), "a version of 1 or more", document.at("version"));
    const JsonPath recordingPath = root.key("recording");
    project.recording = readRecording(fields.required("recording"), recordingPath);
    const JsonPath planPath = root.key("plan");
    project.plan = analysisPlan(fields.required("plan"), planPath);
    const JsonPath editsPath = root.key("edits");
    // The limits and the camera count both come from the plan that was just read, so the edits are
    // always checked against this file's own analysis.
    project.edits = readEdits(fields.required("edits"), editsPath, limitsOf(project.plan),
                              static_cast<std::int64_t>(cameraFiles(project.plan.sources).size()));
    // A missing look leaves captionLook empty rather than filled with a built-in look.
    if (const json* look = fields.find("caption_look")) project.captionLook = readCaptionLook(*look, root.key("caption_look"));
    project.measuredExportFps = fields.optionalNumber("export_fps");
    return project;
}

// Writing. Keys are those the readers above and the plan reader expect; nlohmann keeps object
// keys sorted, which makes the text depend on the document only.
json finite(double value) { return std::isfinite(value) ? json(value) : json(0.0); }

json clipJson(const ViralHookClip& clip)
{
    // Non-finite times are written as 0 through finite, so the output is always valid JSON.
    return {{"rank", clip.rank},   {"title", clip.title},   {"start", finite(clip.start)},
            {"end", finite(clip.end)}, {"duration", finite(clip.duration)}, {"score", clip.score},
            {"hook", clip.hook},   {"reason", clip.reason}, {"cameraCuts", clip.cameraCuts},
            {"speakers", clip.speakers}};
}

json segmentJson(const CameraSwitchSegment& segment)
{
    return {{"speaker", segment.speaker}, {"camera", segment.camera}, {"camera_label", segment.cameraLabel},
            {"start", finite(segment.start)}, {"end", finite(segment.end)},
            {"duration", finite(segment.duration)}, {"excerpt", segment.excerpt}};
}

json wordJson(const TranscriptWord& word)
{
    return {{"text", word.text}, {"start", finite(word.start)}, {"end", finite(word.end)}};
}

template <typename T, typename ToJson>
json arrayJson(const std::vector<T>& items, ToJson toJson)
{
    json out = json::array();
    // Reserves space in the underlying array so that adding the items does not reallocate it.
    out.get_ref<json::array_t&>().reserve(items.size());
    for (const T& item : items) out.push_back(toJson(item));
    return out;
}

json facesJson(const FacePlan& faces)
{
    json out = json::object();
    // wide_camera is written only when the plan has one.
    if (faces.wideCamera) out["wide_camera"] = *faces.wideCamera;
    out["tracks"] = arrayJson(faces.tracks, [](const FaceTrack& track) {
        return json{{"id", track.id}, {"positions", arrayJson(track.positions, [](const FacePosition& p) {
                         // Each face position is written as a compact four-number array [t, x, y,
                         // size].
                         return json::array({finite(p.t), finite(p.x), finite(p.y), finite(p.size)});
                     })}};
    });
    out["voices"] = arrayJson(faces.voices, [](const VoiceFace& voice) {
        return json{{"speaker", voice.speaker},
                    {"track", voice.track ? json(*voice.track) : json(nullptr)},
                    {"score", finite(voice.score)}};
    });
    return out;
}

json planJson(const CLIAnalyzePlan& plan)
{
    json audioCleanup = {{"snr_gain_db", finite(plan.audioCleanup.snrGainDb)},
                         {"noise_floor_after_db", finite(plan.audioCleanup.noiseFloorAfterDb)}};
    // The clean-audio fields are written only when the plan has them.
    if (plan.audioCleanup.cleanWav) audioCleanup["clean_wav"] = *plan.audioCleanup.cleanWav;
    if (plan.audioCleanup.cleanWavStartSeconds)
        audioCleanup["clean_wav_start_s"] = finite(*plan.audioCleanup.cleanWavStartSeconds);
    json out = {
        {"cloud_bytes_uploaded", plan.cloudBytesUploaded},
        {"media",
         {{"path", plan.media.path}, {"duration_s", finite(plan.media.durationSeconds)},
          {"width", plan.media.width}, {"height", plan.media.height}, {"fps", finite(plan.media.fps)}}},
        {"timings",
         {{"asr_rtfx", finite(plan.timings.asrRTFx)}, {"diar_median_chunk_ms", finite(plan.timings.diarMedianChunkMs)},
          {"projected_2hr_asr_s", finite(plan.timings.projected2HrAsrSeconds)}}},
        {"audio_cleanup", std::move(audioCleanup)},
        {"diarization",
         {{"speaker_count", plan.diarization.speakerCount}, {"camera_switches", plan.diarization.cameraSwitches},
          {"segments", arrayJson(plan.diarization.segments, segmentJson)}}},
        {"clips", arrayJson(plan.clips, clipJson)},
    };
    // A transcript with no words is written as an empty object, which keeps it apart from a plan
    // with no transcript at all.
    if (plan.transcript) {
        json transcript = json::object();
        if (plan.transcript->words) transcript["words"] = arrayJson(*plan.transcript->words, wordJson);
        out["transcript"] = std::move(transcript);
    }
    if (plan.faces) out["faces"] = facesJson(*plan.faces);
    if (const auto& separation = plan.diarization.separation) {
        json fields = {{"speakers", separation->speakers},
                       {"join_margin", finite(separation->joinMargin)},
                       {"snr_db", finite(separation->snrDb)}};
        if (separation->splitMargin) fields["split_margin"] = finite(*separation->splitMargin);
        // split_by_faces is written only when it is positive.
        if (separation->splitByFaces > 0) fields["split_by_faces"] = separation->splitByFaces;
        out["diarization"]["separation"] = std::move(fields);
    }
    // sources and refused_sources are left out when empty.
    if (!plan.sources.empty()) {
        out["sources"] = arrayJson(plan.sources, [](const EpisodeSource& source) {
            return json{{"path", source.path}, {"kind", sourceKindName(source.kind)},
                        {"offset_s", finite(source.clock.offsetSeconds)}, {"drift_ppm", finite(source.clock.driftPpm)},
                        {"confidence", finite(source.confidence)}, {"duration_s", finite(source.durationSeconds)}};
        });
    }
    if (!plan.refusedSources.empty()) {
        out["refused_sources"] = arrayJson(plan.refusedSources, [](const RefusedSource& refused) {
            return json{{"path", refused.path}, {"kind", sourceKindName(refused.kind)}, {"reason", refused.reason}};
        });
    }
    return out;
}

json highlightEditJson(const HighlightEdit& edit)
{
    // Only the rank is always written. Flags appear only when true and the optional fields only
    // when set, which matches what flag and the optional reads above accept.
    json out = {{"rank", edit.rank}};
    if (edit.added) out["added"] = true;
    if (edit.deleted) out["deleted"] = true;
    if (edit.title) out["title"] = *edit.title;
    if (edit.start) out["start"] = finite(*edit.start);
    if (edit.end) out["end"] = finite(*edit.end);
    return out;
}

json captionJson(const CaptionCorrection& correction)
{
    return {{"start", finite(correction.start)}, {"end", finite(correction.end)}, {"text", correction.text}};
}

} // namespace

Result<ProjectDocument> readProjectDocument(std::string_view bytes)
{
    json document;
    try {
        document = json::parse(bytes);
    } catch (const json::exception& failure) {
        // A parse error is returned as a result, not thrown, with the parser message shortened by
        // parseFailureText.
        return StudioError{kProjectErrorDomain, kPlanErrorNotJson,
                           "not valid JSON: " + parseFailureText(failure.what())};
    }
    try {
        // readDocument and the strict readers throw at the first fault, and that single error is
        // returned.
        return readDocument(document);
    } catch (const JsonReadFailure& failure) {
        return failure.error;
    }
}

std::string writeProjectDocument(const ProjectDocument& document)
{
    json recording = {{"path", document.recording.path.string()},
                      {"size_bytes", document.recording.sizeBytes},
                      {"modified_ns", document.recording.modifiedNs}};
    // Kept as a signed number, whose 64 bits read back as the same inode: overlay file systems set
    // the top bit, which the reader's whole numbers do not take unsigned.
    if (document.recording.inode) recording["inode"] = static_cast<std::int64_t>(*document.recording.inode);
    if (document.recording.endsDigest) recording["ends_crc32"] = *document.recording.endsDigest;
    // highlights and captions are always written, even as empty arrays; the lists and keys after
    // this are added only when present.
    json out = {
        {"format", kFormatName},
        {"version", kProjectFormatVersion},
        {"recording", recording},
        {"plan", planJson(document.plan)},
        {"edits",
         {{"highlights", arrayJson(document.edits.highlights, highlightEditJson)},
          {"captions", arrayJson(document.edits.captions, captionJson)}}},
    };
    if (!document.edits.deletedWords.empty()) {
        out["edits"]["deleted_words"] = arrayJson(document.edits.deletedWords, [](const DeletedWord& word) {
            return json{{"start", finite(word.start)}, {"end", finite(word.end)}};
        });
    }
    if (!document.edits.voiceCameras.empty()) {
        out["edits"]["voice_cameras"] = arrayJson(document.edits.voiceCameras, [](const VoiceCamera& choice) {
            return json{{"speaker", choice.speaker}, {"camera", choice.camera}};
        });
    }
    // A missing look writes no key, so the file reopens with captionLook empty.
    if (document.captionLook) out["caption_look"] = captionLookJson(*document.captionLook);
    if (document.measuredExportFps) out["export_fps"] = finite(*document.measuredExportFps);
    // dump(1) indents by one space, and the added newline ends the text with a line break.
    return out.dump(1) + "\n";
}

} // namespace orvane
