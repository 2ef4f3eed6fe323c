/*
 * Builds the plan.json document from a Plan and writes it to disk. planDocument lays out the
 * sections in a fixed key order, which ordered_json keeps as inserted. Times are rounded to
 * milliseconds and most figures to hundredths. Faces, sources, refused sources and separation
 * details are added only when the plan has them. writeDocument serializes the document with
 * two-space indentation and writes it atomically, turning a failure into an output error with the
 * output exit status.
 */
#include "PlanWriter.h"

#include "ExitCodes.h"
#include "WriteFileAtomically.h"

#include <cmath>
#include <cstdio>
#include <filesystem>

namespace orvane::tessaly {

namespace {

// Rounds to `decimals` places; dividing by a power of ten keeps the shortest decimal form exact.
double rounded(double value, int decimals)
{
    // NaN and infinities are written as 0, so every number field stays a number.
    if (!std::isfinite(value)) return 0.0;
    const double scale = std::pow(10.0, decimals);
    // For example, 1.23456 to 3 places scales to 1234.56, rounds to 1235 and divides back to
    // 1.235.
    return std::round(value * scale) / scale;
}
double seconds(double value) { return rounded(value, 3); }
double figure(double value) { return rounded(value, 2); }

nlohmann::ordered_json segmentObject(const Segment& s)
{
    // The duration comes from the already rounded ends, so start + duration = end holds in the
    // file. With end 1.2344 and start 0.0006, the ends round to 1.234 and 0.001, giving 1.233,
    // whereas the raw difference would round to 1.234. The outer rounding removes floating-point
    // noise left by the subtraction.
    return {{"speaker", s.speaker},
            {"camera", s.camera},
            {"camera_label", s.cameraLabel},
            {"start", seconds(s.start)},
            {"end", seconds(s.end)},
            {"duration", seconds(seconds(s.end) - seconds(s.start))},
            {"excerpt", s.excerpt}};
}

nlohmann::ordered_json clipObject(const Clip& c)
{
    // Start, end and duration follow the same rule as in segments.
    return {{"rank", c.rank},
            {"title", c.title},
            {"start", seconds(c.start)},
            {"end", seconds(c.end)},
            {"duration", seconds(seconds(c.end) - seconds(c.start))},
            {"score", c.score},
            {"hook", c.hook},
            {"reason", c.reason},
            {"cameraCuts", c.cameraCuts},
            {"speakers", c.speakers}};
}

nlohmann::ordered_json facesObject(const FaceFindings& faces)
{
    auto tracks = nlohmann::ordered_json::array();
    for (const auto& track : faces.tracks) {
        auto positions = nlohmann::ordered_json::array();
        for (const auto& p : track.positions)
            positions.push_back({seconds(p.t), rounded(p.x, 4), rounded(p.y, 4), rounded(p.size, 4)});
        tracks.push_back({{"id", track.id}, {"positions", std::move(positions)}});
    }
    auto voices = nlohmann::ordered_json::array();
    // A track number of 0 or below means the voice has no face, and it is written as null.
    for (const auto& v : faces.voices)
        voices.push_back({{"speaker", v.speaker},
                          {"track", v.track > 0 ? nlohmann::ordered_json(v.track) : nlohmann::ordered_json(nullptr)},
                          {"score", figure(v.score)}});
    return {{"wide_camera", faces.wideCamera}, {"tracks", std::move(tracks)}, {"voices", std::move(voices)}};
}

nlohmann::ordered_json sourcesArray(const std::vector<EpisodeSource>& sources)
{
    // Drift is kept to a tenth of a part per million.
    auto out = nlohmann::ordered_json::array();
    // Offsets to the tenth of a millisecond: the sync places files to a fraction of a sample.
    for (const auto& s : sources)
        out.push_back({{"path", s.path},
                       {"kind", sourceKindName(s.kind)},
                       {"offset_s", rounded(s.clock.offsetSeconds, 4)},
                       {"drift_ppm", rounded(s.clock.driftPpm, 1)},
                       {"confidence", figure(s.confidence)},
                       {"duration_s", seconds(s.durationSeconds)}});
    return out;
}

} // namespace

nlohmann::ordered_json planDocument(const Plan& plan)
{
    // The speed is rounded once and used both for output and for the zero test. A speed that
    // rounds to 0 gives a projection of 0 rather than a huge or infinite number. Otherwise the
    // projection divides 7200 s by the unrounded speed: at 24 times real time, two hours take 300
    // s.
    const double asrRtfx = figure(plan.transcript.asrRtfx);
    nlohmann::ordered_json document;
    // The document always states that nothing was uploaded.
    document["cloud_bytes_uploaded"] = 0;
    document["media"] = {{"path", plan.media.path},
                         {"duration_s", seconds(plan.media.durationSeconds)},
                         {"width", plan.media.width},
                         {"height", plan.media.height},
                         {"fps", rounded(plan.media.fps, 3)}};
    document["timings"] = {{"asr_rtfx", asrRtfx},
                           {"diar_median_chunk_ms", rounded(plan.diarization.medianChunkMs, 3)},
                           {"projected_2hr_asr_s", asrRtfx > 0 ? figure(7200.0 / plan.transcript.asrRtfx) : 0.0}};
    // The recording's time of the clean track's first sample: always its time zero now (the
    // track is padded to it); plans without it come from tools that started at the first sound.
    document["audio_cleanup"] = {{"clean_wav", plan.cleanup.cleanWavPath},
                                 {"clean_wav_start_s", 0.0},
                                 {"snr_gain_db", figure(plan.cleanup.snrGainDb)},
                                 {"noise_floor_after_db", figure(plan.cleanup.noiseFloorAfterDb)}};
    auto segments = nlohmann::ordered_json::array();
    for (const auto& s : plan.diarization.segments) segments.push_back(segmentObject(s));
    document["diarization"] = {{"speaker_count", plan.diarization.speakerCount},
                               {"camera_switches", plan.diarization.cameraSwitches},
                               {"segments", std::move(segments)}};
    if (const auto& separation = plan.diarization.separation) {
        // Key order is speakers, join_margin, then split_margin when set, snr_db, and
        // split_by_faces only when above 0.
        nlohmann::ordered_json fields = {{"speakers", separation->speakers},
                                         {"join_margin", figure(separation->joinMargin)}};
        if (separation->splitMargin) fields["split_margin"] = figure(*separation->splitMargin);
        fields["snr_db"] = figure(separation->snrDb);
        if (separation->splitByFaces > 0) fields["split_by_faces"] = separation->splitByFaces;
        document["diarization"]["separation"] = std::move(fields);
    }
    auto clips = nlohmann::ordered_json::array();
    for (const auto& c : plan.clips) clips.push_back(clipObject(c));
    document["clips"] = std::move(clips);
    auto words = nlohmann::ordered_json::array();
    for (const auto& w : plan.transcript.words)
        words.push_back({{"text", w.text}, {"start", seconds(w.start)}, {"end", seconds(w.end)}});
    document["transcript"] = {{"words", std::move(words)}};
    // Optional sections are left out entirely rather than written as null or empty.
    if (plan.faces) document["faces"] = facesObject(*plan.faces);
    if (!plan.sources.empty()) document["sources"] = sourcesArray(plan.sources);
    if (!plan.refusedSources.empty()) {
        auto refused = nlohmann::ordered_json::array();
        for (const auto& r : plan.refusedSources) refused.push_back({{"path", r.path}, {"kind", sourceKindName(r.kind)}, {"reason", r.reason}});
        document["refused_sources"] = std::move(refused);
    }
    return document;
}

// dump indents by two spaces and leaves non-ASCII text unescaped. Text that is not valid UTF-8 is
// replaced with U+FFFD instead of making dump throw.
Status writeDocument(const nlohmann::ordered_json& document, const std::string& path)
{
    // Synced to disk before it is renamed into place, like every file the studio writes.
    const Status written = writeFileAtomically(
        path, document.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + '\n');
    // A write failure carries the output exit status and names the path that could not be written.
    if (!written) return StudioError{kErrorDomain, kExitOutput, "cannot write " + path + ": " + written.error().message};
    return Done{};
}

} // namespace orvane::tessaly
