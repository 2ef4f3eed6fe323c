#pragma once

#include "EpisodeSource.h"

#include <QString>

#include <string>
#include <vector>

namespace orvane {

// What the status line adds about the files of an episode recorded as several; empty when there
// is nothing to say, so one-file episodes read as before.
//
// " · left out close2.mp4 (no sound in common with the first file)": the files the analysis could
// not line up, each with the tool's reason.
QString refusedFilesText(const std::vector<RefusedSource>& refused);
// " · CAM 3 file close2.mp4 is missing (Locate… to find it)": the files not found on opening.
QString missingFilesText(const std::vector<EpisodeSource>& sources, const std::vector<std::string>& missing);
// "CAM 3 file close2.mp4" or "sound file mic1.wav".
QString sourceFileTitle(const std::vector<EpisodeSource>& sources, const std::string& path);

} // namespace orvane
