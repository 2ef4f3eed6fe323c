/*
 * Writes the FCPXML resources for an episode recorded as separate camera and sound files.
 * appendFileAssets first writes a format for each new combination of picture size and rate among
 * the camera files, reusing the sequence's r1 when they match, then an asset per camera and per
 * sound file, numbering ids after the formats so none repeats. appendAsset writes each asset
 * element with its file URL. r1 itself is written by the caller before this.
 */
#include "FcpxmlAssets.h"

#include "FileClips.h"
#include "FileUrl.h"
#include "XmlEscape.h"

#include <algorithm>

namespace orvane {
namespace {

// A format the document holds, matched by width, height and rate; the id is set once the format is
// added.
struct PictureFormat {
    std::int64_t width = 0;
    std::int64_t height = 0;
    TimelineRate rate;
    std::string id;
};

} // namespace

void appendAsset(std::string& out, std::string_view id, std::string_view name, FcpxmlTime duration, bool hasVideo,
                 std::string_view formatId, const std::filesystem::path& file)
{
    out += "    <asset id=\"";
    out += id;
    out += "\" name=\"";
    // Only the name and the URL are escaped; the ids written here are built from "r" and a number.
    appendXmlEscaped(out, name);
    out += "\" start=\"0s\" duration=\"";
    appendTime(out, duration);
    out += hasVideo ? "\" hasVideo=\"1\"" : "\" hasVideo=\"0\"";
    if (!formatId.empty()) {
        out += " format=\"";
        out += formatId;
        out += '"';
    }
    // Every asset declares two-channel 48 kHz sound, whatever the file holds.
    out += " hasAudio=\"1\" audioSources=\"1\" audioChannels=\"2\" audioRate=\"48000\">\n"
           "      <media-rep kind=\"original-media\" src=\"";
    // The path becomes URL text, then is escaped so characters such as & cannot break the
    // attribute.
    appendXmlEscaped(out, fileUrlText(file));
    out += "\"/>\n"
           "    </asset>\n";
}

FcpxmlFileAssets appendFileAssets(std::string& out, const TimelineOptions& options, std::int64_t width,
                                  std::int64_t height, TimelineRate rate)
{
    // Seeded with the sequence's format so a camera matching it reuses r1 and adds no format
    // element.
    std::vector<PictureFormat> formats{{width, height, rate, "r1"}};
    std::vector<std::string> cameraFormats;
    for (const TimelineFile& camera : options.cameraFiles) {
        // A file whose size is not known is taken to fill the sequence's format.
        const PictureFormat wanted = camera.width > 0 && camera.height > 0
                                         ? PictureFormat{camera.width, camera.height, cameraFileRate(camera), {}}
                                         : PictureFormat{width, height, cameraFileRate(camera), {}};
        auto known = std::find_if(formats.begin(), formats.end(), [&](const PictureFormat& format) {
            return format.width == wanted.width && format.height == wanted.height && format.rate == wanted.rate;
        });
        if (known == formats.end()) {
            formats.push_back(wanted);
            // The id follows the list's length: the second format is r2, the third r3.
            formats.back().id = "r" + std::to_string(formats.size());
            appendFormat(out, formats.back().id, wanted.width, wanted.height, wanted.rate);
            // Re-points at the new element, since push_back may have invalidated the iterator.
            known = formats.end() - 1;
        }
        cameraFormats.push_back(known->id);
    }

    FcpxmlFileAssets assets;
    // Asset ids continue after the last format: with r1 and one added format r2, the first camera
    // is r3 and the sound files follow the cameras.
    std::size_t next = formats.size() + 1;
    for (std::size_t i = 0; i < options.cameraFiles.size(); ++i) {
        const TimelineFile& camera = options.cameraFiles[i];
        assets.cameras.push_back("r" + std::to_string(next++));
        appendAsset(out, assets.cameras.back(), camera.path.filename().string(),
                    frameTime(fileFrameCount(camera, cameraFileRate(camera)), cameraFileRate(camera)), true, cameraFormats[i], camera.path);
    }
    for (const TimelineFile& sound : options.soundFiles) {
        assets.sounds.push_back("r" + std::to_string(next++));
        // Sound files have no picture rate, so they are counted at the sequence's rate.
        appendAsset(out, assets.sounds.back(), sound.path.filename().string(), frameTime(fileFrameCount(sound, rate), rate), false, {},
                    sound.path);
    }
    return assets;
}

} // namespace orvane
