/*
 * Compares and describes a set of episode files by normalised paths. normalPath makes each path
 * absolute, falling back to the path as given if that fails, and lexically normal. extraFiles
 * lists the angles, then the sounds, each with its kind. The problem check, the key and the plan
 * matching all walk that same order. A plan therefore matches a set only when its lined-up sources
 * follow that order after the recording.
 */
#include "EpisodeFiles.h"

#include <algorithm>
#include <set>
#include <system_error>

namespace orvane {
namespace {

namespace fs = std::filesystem;

fs::path normalPath(const fs::path& path)
{
    std::error_code error;
    const fs::path absolute = fs::absolute(path, error);
    // Lexical only: "a/./b/../c" becomes "a/c" with no links resolved.
    return (error ? path : absolute).lexically_normal();
}

struct GivenFile {
    SourceKind kind;
    fs::path path;
};

// The files after the recording, in the order the tool takes them: angles, then sounds.
std::vector<GivenFile> extraFiles(const EpisodeFiles& files)
{
    std::vector<GivenFile> extra;
    for (const auto& angle : files.angles) extra.push_back({SourceKind::camera, normalPath(angle)});
    for (const auto& sound : files.sounds) extra.push_back({SourceKind::sound, normalPath(sound)});
    return extra;
}

bool sameFile(SourceKind kind, const std::string& path, const GivenFile& given)
{
    // The kind must match too, so one path given as a sound does not match a camera source.
    return kind == given.kind && normalPath(path) == given.path;
}

} // namespace

std::optional<std::string> episodeFilesProblem(const EpisodeFiles& files)
{
    if (!files.severalFiles()) return std::nullopt;
    // The recording counts as a camera and sounds do not: one angle makes 2 cameras.
    const std::size_t cameras = 1 + files.angles.size();
    if (cameras < kFewestCameraFiles || cameras > kMostCameraFiles)
        return "a multi-camera episode takes " + std::to_string(kFewestCameraFiles) + " to " +
               std::to_string(kMostCameraFiles) + " camera files, not " + std::to_string(cameras);
    // Seeded with the recording, so an angle naming the recording is reported as given twice. Only
    // paths are compared, so one file given as an angle and a sound is caught as well.
    std::set<fs::path> seen{normalPath(files.recording)};
    for (const GivenFile& file : extraFiles(files))
        if (!seen.insert(file.path).second) return file.path.filename().string() + " is given twice";
    return std::nullopt;
}

EpisodeFiles normalEpisodeFiles(const EpisodeFiles& files)
{
    EpisodeFiles normal{normalPath(files.recording), {}, {}};
    for (const auto& angle : files.angles) normal.angles.push_back(normalPath(angle));
    for (const auto& sound : files.sounds) normal.sounds.push_back(normalPath(sound));
    return normal;
}

std::string episodeFilesKey(const EpisodeFiles& files)
{
    std::string key = "camera " + normalPath(files.recording).string() + "\n";
    for (const GivenFile& file : extraFiles(files))
        key += (file.kind == SourceKind::camera ? "angle " : "sound ") + file.path.string() + "\n";
    return key;
}

bool planAnalysedFiles(const CLIAnalyzePlan& plan, const EpisodeFiles& files)
{
    // A one-file set matches only a plan with no sources and no refused files.
    if (!files.severalFiles()) return plan.sources.empty() && plan.refusedSources.empty();
    // The plan's first source must be the recording itself.
    if (plan.sources.empty() || normalPath(plan.sources.front().path) != normalPath(files.recording)) return false;
    // Each given file is either the next one lined up or one of those refused, and nothing else is.
    std::size_t linedUp = 1;
    std::size_t refused = 0;
    for (const GivenFile& given : extraFiles(files)) {
        // Each given file is tried first against the next lined-up source, and only otherwise
        // looked for among the refused.
        if (linedUp < plan.sources.size() && sameFile(plan.sources[linedUp].kind, plan.sources[linedUp].path, given)) {
            ++linedUp;
            continue;
        }
        const bool wasRefused = std::any_of(plan.refusedSources.begin(), plan.refusedSources.end(),
                                            [&](const RefusedSource& r) { return sameFile(r.kind, r.path, given); });
        if (!wasRefused) return false;
        ++refused;
    }
    // Every lined-up source must be used, and the refused matches must equal the refused count.
    return linedUp == plan.sources.size() && refused == plan.refusedSources.size();
}

EpisodeFiles filesOfPlan(const CLIAnalyzePlan& plan, const fs::path& recording)
{
    EpisodeFiles files{recording, {}, {}};
    const auto add = [&](SourceKind kind, const std::string& path) {
        (kind == SourceKind::camera ? files.angles : files.sounds).push_back(path);
    };
    // Index 0 is skipped: it is the recording, which comes from the argument instead.
    for (std::size_t i = 1; i < plan.sources.size(); ++i) add(plan.sources[i].kind, plan.sources[i].path);
    // Refused files go after the lined-up ones in each role; their paths are kept as the plan
    // wrote them.
    for (const RefusedSource& refused : plan.refusedSources) add(refused.kind, refused.path);
    return files;
}

} // namespace orvane
