/*
 * Reads the analysis tool's JSON plan into a CLIAnalyzePlan: readAnalysisPlan parses the bytes,
 * then analysisPlan walks the top-level object and hands each nested object to its own reader
 * along with a JsonPath naming where it sits. The readers use strict_json helpers that throw
 * JsonReadFailure on a missing or wrongly typed value, and readAnalysisPlan turns that, or a parse
 * failure, into a StudioError. Optional keys are read only when present, and faces are read after
 * media because their picture aspect comes from media's width and height.
 */
#include "PlanReader.h"

#include "RecordJson.h"
#include "StrictJson.h"

#include <cmath>

namespace orvane {
namespace {

using nlohmann::json;
using namespace strict_json;

CLIAnalyzePlan::Media readMedia(const json& value, const JsonPath& path)
{
    const Object fields(value, path);
    return {
        .path = fields.text("path"),
        .durationSeconds = fields.number("duration_s"),
        .width = fields.integer("width"),
        .height = fields.integer("height"),
        .fps = fields.number("fps"),
    };
}

CLIAnalyzePlan::Timings readTimings(const json& value, const JsonPath& path)
{
    const Object fields(value, path);
    return {
        .asrRTFx = fields.number("asr_rtfx"),
        .diarMedianChunkMs = fields.number("diar_median_chunk_ms"),
        .projected2HrAsrSeconds = fields.number("projected_2hr_asr_s"),
    };
}

// When clean_wav_start_s is absent it stays unknown, and mapping then treats the clean track as
// not on the recording's clock.
CLIAnalyzePlan::AudioCleanup readAudioCleanup(const json& value, const JsonPath& path)
{
    const Object fields(value, path);
    return {
        .cleanWav = fields.optionalText("clean_wav"),
        .snrGainDb = fields.number("snr_gain_db"),
        .noiseFloorAfterDb = fields.number("noise_floor_after_db"),
        .cleanWavStartSeconds = fields.optionalNumber("clean_wav_start_s"),
    };
}

CLIAnalyzePlan::Diarization readDiarization(const json& value, const JsonPath& path)
{
    const Object fields(value, path);
    CLIAnalyzePlan::Diarization diarization;
    diarization.speakerCount = fields.integer("speaker_count");
    diarization.cameraSwitches = fields.integer("camera_switches");
    const JsonPath segmentsPath = path.key("segments");
    diarization.segments =
        array<CameraSwitchSegment>(fields.required("segments"), segmentsPath, cameraSwitchSegment);
    // An absent split_margin stays absent, while a missing split_by_faces reads as 0.
    if (const json* separation = fields.find("separation")) {
        const Object separationFields(*separation, path.key("separation"));
        diarization.separation = VoiceSeparation{
            .speakers = separationFields.integer("speakers"),
            .joinMargin = separationFields.number("join_margin"),
            .splitMargin = separationFields.optionalNumber("split_margin"),
            .snrDb = separationFields.number("snr_db"),
            .splitByFaces = separationFields.optionalInteger("split_by_faces").value_or(0),
        };
    }
    return diarization;
}

CLIAnalyzePlan::Transcript readTranscript(const json& value, const JsonPath& path)
{
    const Object fields(value, path);
    CLIAnalyzePlan::Transcript transcript;
    // A transcript without a words key leaves words absent, which is distinct from an empty list.
    if (const json* words = fields.find("words")) {
        const JsonPath wordsPath = path.key("words");
        transcript.words = array<TranscriptWord>(*words, wordsPath, transcriptWord);
    }
    return transcript;
}

// [t, x, y, size]: a face position is four numbers so an hour of them stays small.
FacePosition facePosition(const json& value, const JsonPath& path)
{
    // Anything but exactly four elements fails here. Each element must then be a number and is
    // reported at its own index, as in faces.tracks[0].positions[2][3].
    if (!value.is_array() || value.size() != 4) failExpected(path, "an array of four numbers [t, x, y, size]", value);
    return {number(value[0], path.index(0)), number(value[1], path.index(1)), number(value[2], path.index(2)),
            number(value[3], path.index(3))};
}

FaceTrack faceTrack(const json& value, const JsonPath& path)
{
    const Object fields(value, path);
    FaceTrack track;
    track.id = fields.integer("id");
    track.positions = array<FacePosition>(fields.required("positions"), path.key("positions"), facePosition);
    return track;
}

// A missing track leaves the voice without a face, and a missing score reads as 0.
VoiceFace voiceFace(const json& value, const JsonPath& path)
{
    const Object fields(value, path);
    return {.speaker = fields.text("speaker"),
            .track = fields.optionalInteger("track"),
            .score = fields.optionalNumber("score").value_or(0.0)};
}

FacePlan readFaces(const json& value, const JsonPath& path, const CLIAnalyzePlan::Media& media)
{
    const Object fields(value, path);
    FacePlan faces;
    faces.wideCamera = fields.optionalInteger("wide_camera");
    if (const json* tracks = fields.find("tracks")) faces.tracks = array<FaceTrack>(*tracks, path.key("tracks"), faceTrack);
    if (const json* voices = fields.find("voices")) faces.voices = array<VoiceFace>(*voices, path.key("voices"), voiceFace);
    // Only positive dimensions set the aspect; otherwise the 16:9 default stays. For example, 1080
    // by 1920 gives 0.5625.
    if (media.width > 0 && media.height > 0)
        faces.pictureAspect = static_cast<double>(media.width) / static_cast<double>(media.height);
    return faces;
}

SourceKind sourceKind(const Object& fields)
{
    const std::string name = fields.text("kind");
    const auto kind = sourceKindNamed(name);
    // The find cannot be null here, because text already required the key; an unknown name fails
    // at the kind key with the value quoted.
    if (!kind) failExpected(fields.path().key("kind"), "\"camera\" or \"sound\"", *fields.find("kind"));
    return *kind;
}

// A drift is a few hundred ppm at most; one past a thousand is a broken plan, not a clock.
constexpr double kMaxDriftPpm = 1000.0;

EpisodeSource episodeSource(const json& value, const JsonPath& path)
{
    const Object fields(value, path);
    EpisodeSource source;
    source.path = fields.text("path");
    source.kind = sourceKind(fields);
    source.clock.offsetSeconds = fields.number("offset_s");
    source.clock.driftPpm = fields.number("drift_ppm");
    // Written as not (|drift| <= 1000) so that NaN fails as well as 1500 ppm would, while exactly
    // 1000 passes.
    if (!(std::abs(source.clock.driftPpm) <= kMaxDriftPpm))
        failExpected(path.key("drift_ppm"), "a drift within 1000 ppm", *fields.find("drift_ppm"));
    source.confidence = fields.number("confidence");
    source.durationSeconds = fields.number("duration_s");
    return source;
}

RefusedSource refusedSource(const json& value, const JsonPath& path)
{
    const Object fields(value, path);
    return {fields.text("path"), sourceKind(fields), fields.text("reason")};
}

} // namespace

// Required keys are read in a fixed order, so the first missing or wrong one in that order is the
// one reported.
CLIAnalyzePlan strict_json::analysisPlan(const json& document, const JsonPath& root)
{
    const Object fields(document, root);
    CLIAnalyzePlan plan;
    plan.cloudBytesUploaded = fields.integer("cloud_bytes_uploaded");
    // Each nested object is read under its own name so errors can say where they are.
    const JsonPath mediaPath = root.key("media");
    plan.media = readMedia(fields.required("media"), mediaPath);
    const JsonPath timingsPath = root.key("timings");
    plan.timings = readTimings(fields.required("timings"), timingsPath);
    const JsonPath cleanupPath = root.key("audio_cleanup");
    plan.audioCleanup = readAudioCleanup(fields.required("audio_cleanup"), cleanupPath);
    const JsonPath diarizationPath = root.key("diarization");
    plan.diarization = readDiarization(fields.required("diarization"), diarizationPath);
    const JsonPath clipsPath = root.key("clips");
    plan.clips = array<ViralHookClip>(fields.required("clips"), clipsPath, viralHookClip);
    if (const json* transcript = fields.find("transcript")) {
        const JsonPath transcriptPath = root.key("transcript");
        plan.transcript = readTranscript(*transcript, transcriptPath);
    }
    // Media has been read by now, so faces can take the picture aspect from it.
    if (const json* faces = fields.find("faces")) plan.faces = readFaces(*faces, root.key("faces"), plan.media);
    // Absent sources and refused_sources leave empty lists, as for a recording made as one file.
    if (const json* sources = fields.find("sources"))
        plan.sources = array<EpisodeSource>(*sources, root.key("sources"), episodeSource);
    if (const json* refused = fields.find("refused_sources"))
        plan.refusedSources = array<RefusedSource>(*refused, root.key("refused_sources"), refusedSource);
    return plan;
}

// nlohmann's messages start with "[json.exception.parse_error.101] " and may end with
// "; last read: '...'", which quotes the raw input (possibly broken UTF-8 or control bytes). The
// part between says what and where in words, and is all a user needs.
std::string strict_json::parseFailureText(const std::string& message)
{
    std::string text = message;
    if (text.rfind("[json.exception.", 0) == 0) {
        const auto close = text.find("] ");
        if (close != std::string::npos) text.erase(0, close + 2);
    }
    const auto lastRead = text.find("; last read:");
    // Everything from the first "; last read:" onward is dropped, so the raw input quoted there
    // never reaches the message.
    if (lastRead != std::string::npos) text.erase(lastRead);
    return text;
}

Result<CLIAnalyzePlan> readAnalysisPlan(std::string_view bytes)
{
    json document;
    // Only json exceptions are caught here, and they become a not-JSON error.
    try {
        document = json::parse(bytes);
    } catch (const json::exception& failure) {
        return StudioError{kPlanErrorDomain, kPlanErrorNotJson,
                           "not valid JSON: " + parseFailureText(failure.what())};
    }
    // A reading error thrown anywhere below already carries a StudioError, which is returned as
    // the result. The root path is empty, so messages name keys from the top down.
    try {
        return strict_json::analysisPlan(document, JsonPath());
    } catch (const JsonReadFailure& failure) {
        return failure.error;
    }
}

} // namespace orvane
