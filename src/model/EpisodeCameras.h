#pragma once

#include "CameraSwitchSegment.h"
#include "EpisodeSource.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// An episode recorded as several camera files: its cameras are those files, numbered from 1 in
// the order of the sources (the first file, whose clock is the episode's, is camera 1 and is taken
// as the wide shot). With fewer than two camera files the cameras are parts of the one picture.
namespace orvane {

// True when the episode's cameras are files of their own (two or more camera files).
bool camerasAreFiles(const std::vector<EpisodeSource>& sources);

// The camera files in camera order; empty unless camerasAreFiles.
std::vector<const EpisodeSource*> cameraFiles(const std::vector<EpisodeSource>& sources);

// The file of camera `camera` (1-based), or null when there is none.
const EpisodeSource* cameraFile(const std::vector<EpisodeSource>& sources, std::int64_t camera);

// Whether a file holds a picture (or sound) at `episodeSeconds` of the episode's clock.
bool coversEpisodeTime(const EpisodeSource& source, double episodeSeconds);

// "SPEAKER_01" reads as "Speaker B" on a shot, as the analysis names one-file shots; other names
// stay as they are.
std::string speakerShotName(std::string_view speaker);

// "CAM 2 · close1", the label of a speaker's shot on a camera file.
std::string cameraFileLabel(const std::vector<EpisodeSource>& sources, std::int64_t camera);

// "CAM 2 · Speaker B" for a turn of SPEAKER_01 on camera 2, "CAM 1 · Wide" for nobody's turn.
std::string cameraShotLabel(std::int64_t camera, const CameraSwitchSegment& segment);

// Neighbouring turns of one speaker on one camera joined into one.
std::vector<CameraSwitchSegment> joinNeighbouringTurns(std::vector<CameraSwitchSegment> segments);

// The segments with every stretch in which the chosen camera file has no picture (not started
// yet, stopped, ended) given to the first camera that has one, camera 1 first. Neighbouring
// pieces of one speaker on one camera are joined first, so applying this again changes nothing.
// Segments are returned unchanged when the cameras are not files.
std::vector<CameraSwitchSegment> coverStoppedCameras(std::vector<CameraSwitchSegment> segments,
                                                     const std::vector<EpisodeSource>& sources);

// The segments with every turn of `speaker` on camera `camera`, stopped stretches covered again.
std::vector<CameraSwitchSegment> assignVoiceToCamera(std::vector<CameraSwitchSegment> segments,
                                                     const std::vector<EpisodeSource>& sources,
                                                     std::string_view speaker, std::int64_t camera);

} // namespace orvane
