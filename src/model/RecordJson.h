#pragma once

#include "CameraSwitchSegment.h"
#include "JsonPath.h"
#include "Result.h"
#include "TranscriptWord.h"
#include "ViralHookClip.h"

#include <nlohmann/json.hpp>

// Reading the three records that the analysis tool writes as JSON objects. Missing keys take their
// defaults, a null counts as missing, a value of the wrong type is an error even for a defaulted
// key, and keys nobody reads are ignored.
namespace orvane {

// Needs "title", "start" and "end". Defaults: rank 1, duration end - start (0 when negative or not
// a number), score 85, empty hook and reason, 4 camera cuts, speakers 1, 2.
Result<ViralHookClip> readViralHookClip(const nlohmann::json& object);
// Needs "speaker", "camera", "start" and "end". Defaults: "camera_label" CAM <camera>, duration as
// for clips, empty excerpt.
Result<CameraSwitchSegment> readCameraSwitchSegment(const nlohmann::json& object);
// Needs "text", "start" and "end".
Result<TranscriptWord> readTranscriptWord(const nlohmann::json& object);

namespace strict_json {
// The same readers for records nested in a larger document: errors name `path` and are thrown as
// JsonReadFailure (see StrictJson.h).
ViralHookClip viralHookClip(const nlohmann::json& object, const JsonPath& path);
CameraSwitchSegment cameraSwitchSegment(const nlohmann::json& object, const JsonPath& path);
TranscriptWord transcriptWord(const nlohmann::json& object, const JsonPath& path);
} // namespace strict_json

} // namespace orvane
