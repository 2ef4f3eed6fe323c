#pragma once

#include <nlohmann/json.hpp>

namespace orvane::test {

// A complete document as the analysis tool writes it: every key present, two clips, two segments
// (one without its label) on one mixed track, three words, one face that one of the two voices
// speaks with, and the files of an episode recorded as three (one of them refused).
inline nlohmann::json fullPlanJson()
{
    return nlohmann::json::parse(R"({
      "cloud_bytes_uploaded": 0,
      "media": {"path": "/in/ep.mov", "duration_s": 5400.5, "width": 3840, "height": 2160, "fps": 29.97},
      "timings": {"asr_rtfx": 150.25, "diar_median_chunk_ms": 31.5, "projected_2hr_asr_s": 47.9},
      "audio_cleanup": {"clean_wav": "/tmp/out/clean.wav", "clean_wav_start_s": 0, "snr_gain_db": 11.5, "noise_floor_after_db": -70.25},
      "diarization": {
        "speaker_count": 2, "camera_switches": 1,
        "segments": [
          {"speaker": "SPEAKER_00", "camera": 1, "camera_label": "CAM 1 · Host", "start": 0, "end": 10.5,
           "duration": 10.5, "excerpt": "Hello there."},
          {"speaker": "SPEAKER_01", "camera": 3, "start": 10.5, "end": 20}
        ],
        "separation": {"speakers": 2, "join_margin": 0.75, "split_margin": 0.12, "snr_db": 14.5, "split_by_faces": 1}
      },
      "clips": [
        {"rank": 1, "title": "Best", "start": 1.5, "end": 31.5, "duration": 30, "score": 97,
         "hook": "“Hi…”", "reason": "Because.", "cameraCuts": 2, "speakers": [2, 1]},
        {"title": "Second", "start": 40, "end": 70, "unknown_key": {"ignored": true}}
      ],
      "transcript": {"words": [
        {"text": "Hello", "start": 0, "end": 0.5},
        {"text": "there.", "start": 0.5, "end": 1.25},
        {"text": "Yes", "start": 10.5, "end": 11}
      ]},
      "faces": {
        "wide_camera": 3,
        "tracks": [{"id": 7, "positions": [[0.5, 0.21, 0.4, 0.15], [1, 0.22, 0.41, 0.16]]}],
        "voices": [{"speaker": "SPEAKER_00", "track": 7, "score": 0.62}, {"speaker": "SPEAKER_01", "track": null}]
      },
      "sources": [
        {"path": "/in/ep.mov", "kind": "camera", "offset_s": 0, "drift_ppm": 0, "confidence": 1, "duration_s": 5400.5},
        {"path": "/in/close 1.mov", "kind": "camera", "offset_s": -1.1204, "drift_ppm": 0, "confidence": 0.81, "duration_s": 3000.25},
        {"path": "/in/mic.wav", "kind": "sound", "offset_s": 2.37, "drift_ppm": -101.5, "confidence": 0.9, "duration_s": 5410}
      ],
      "refused_sources": [{"path": "/in/other.mov", "kind": "camera", "reason": "its sound matches nowhere"}]
    })");
}

} // namespace orvane::test
