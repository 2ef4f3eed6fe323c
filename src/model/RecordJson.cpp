/*
 * Turns the JSON objects for hook clips, camera segments and transcript words into records, either
 * nested in a larger document or standing alone. Each strict_json reader builds its record field
 * by field through an Object, fills in defaults for absent or null keys and throws JsonReadFailure
 * at the first bad value. The public read functions wrap those readers through readRecord, which
 * starts with an empty path and turns the throw into an error Result.
 */
#include "RecordJson.h"

#include "StrictJson.h"

#include <cmath>

namespace orvane {
namespace strict_json {
namespace {

// The duration a record gets when its document gives none: never negative, never NaN.
double defaultDuration(double start, double end)
{
    // A difference that is not a number fails the comparison and also gives 0. Start 3 and end 7.5
    // give 4.5; start 10 and end 4 give 0.
    const double difference = end - start;
    return difference >= 0.0 ? difference : 0.0;
}

} // namespace

ViralHookClip viralHookClip(const nlohmann::json& object, const JsonPath& path)
{
    const Object fields(object, path);
    ViralHookClip clip;
    clip.rank = fields.optionalInteger("rank").value_or(1);
    clip.title = fields.text("title");
    // Start and end are read before duration because the default duration is computed from them.
    clip.start = fields.number("start");
    clip.end = fields.number("end");
    clip.duration = fields.optionalNumber("duration").value_or(defaultDuration(clip.start, clip.end));
    clip.score = fields.optionalInteger("score").value_or(85);
    clip.hook = fields.optionalText("hook").value_or(std::string());
    clip.reason = fields.optionalText("reason").value_or(std::string());
    clip.cameraCuts = fields.optionalInteger("cameraCuts").value_or(4);
    // Only an absent or null key takes the default; an empty array gives no speakers, and each
    // element is read as a whole number under a path such as speakers[1].
    if (const nlohmann::json* speakers = fields.find("speakers")) {
        const JsonPath speakersPath = path.key("speakers");
        clip.speakers = array<std::int64_t>(*speakers, speakersPath, integer);
    } else {
        clip.speakers = {1, 2};
    }
    return clip;
}

CameraSwitchSegment cameraSwitchSegment(const nlohmann::json& object, const JsonPath& path)
{
    const Object fields(object, path);
    CameraSwitchSegment segment;
    segment.speaker = fields.text("speaker");
    segment.camera = fields.integer("camera");
    // Camera is read first because the default label is built from it: camera 3 gives CAM 3.
    segment.cameraLabel =
        fields.optionalText("camera_label").value_or("CAM " + std::to_string(segment.camera));
    segment.start = fields.number("start");
    segment.end = fields.number("end");
    segment.duration =
        fields.optionalNumber("duration").value_or(defaultDuration(segment.start, segment.end));
    segment.excerpt = fields.optionalText("excerpt").value_or(std::string());
    return segment;
}

TranscriptWord transcriptWord(const nlohmann::json& object, const JsonPath& path)
{
    const Object fields(object, path);
    TranscriptWord word;
    word.text = fields.text("text");
    word.start = fields.number("start");
    word.end = fields.number("end");
    return word;
}

} // namespace strict_json

namespace {

template <typename Record, typename Read>
Result<Record> readRecord(const nlohmann::json& object, Read read)
{
    try {
        return read(object, JsonPath());
    } catch (const strict_json::JsonReadFailure& failure) {
        return failure.error;
    }
}

} // namespace

Result<ViralHookClip> readViralHookClip(const nlohmann::json& object)
{
    return readRecord<ViralHookClip>(object, strict_json::viralHookClip);
}

Result<CameraSwitchSegment> readCameraSwitchSegment(const nlohmann::json& object)
{
    return readRecord<CameraSwitchSegment>(object, strict_json::cameraSwitchSegment);
}

Result<TranscriptWord> readTranscriptWord(const nlohmann::json& object)
{
    return readRecord<TranscriptWord>(object, strict_json::transcriptWord);
}

} // namespace orvane
