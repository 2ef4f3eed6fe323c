#include "PlanReader.h"

#include "RecordJson.h"
#include "StrictJson.h"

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
    return diarization;
}

CLIAnalyzePlan::Transcript readTranscript(const json& value, const JsonPath& path)
{
    const Object fields(value, path);
    CLIAnalyzePlan::Transcript transcript;
    if (const json* words = fields.find("words")) {
        const JsonPath wordsPath = path.key("words");
        transcript.words = array<TranscriptWord>(*words, wordsPath, transcriptWord);
    }
    return transcript;
}

} // namespace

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
    if (lastRead != std::string::npos) text.erase(lastRead);
    return text;
}

Result<CLIAnalyzePlan> readAnalysisPlan(std::string_view bytes)
{
    json document;
    try {
        document = json::parse(bytes);
    } catch (const json::exception& failure) {
        return StudioError{kPlanErrorDomain, kPlanErrorNotJson,
                           "not valid JSON: " + parseFailureText(failure.what())};
    }
    try {
        return strict_json::analysisPlan(document, JsonPath());
    } catch (const JsonReadFailure& failure) {
        return failure.error;
    }
}

} // namespace orvane
