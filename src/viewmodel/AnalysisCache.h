#pragma once

#include "EpisodeFiles.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace orvane {

// Where the studio keeps each recording's analysis (the plan and the cleaned voice track the
// project plays and exports): one folder per recording under the user's cache folder
// (<XDG cache>/Orvane/analysis), found again on the next import or project open. The folders used
// longest ago go first once the cache is over its size limit, and a run that produced no plan
// leaves nothing behind.
//
// Typical use: folderFor(recording) as the analysis tool's output folder; markUsed(folder)
// whenever a project is opened on it; discardIfIncomplete(folder) after a failed run, discard(folder)
// when its plan cannot be read; evict({the folders open projects use}) after a run.
class AnalysisCache {
public:
    static constexpr std::uint64_t kDefaultLimitBytes = 4ULL * 1024 * 1024 * 1024;
    // A folder without a plan that is younger than this may belong to an analysis still running.
    static constexpr int kIncompleteGraceHours = 24;
    // The analysis tool's plan in each folder.
    static constexpr const char* kPlanFileName = "plan.json";

    explicit AnalysisCache(std::filesystem::path root = standardRoot(), std::uint64_t limitBytes = kDefaultLimitBytes);

    // <XDG cache home>/Orvane/analysis.
    static std::filesystem::path standardRoot();

    const std::filesystem::path& root() const { return root_; }
    std::uint64_t limitBytes() const { return limitBytes_; }
    void setLimitBytes(std::uint64_t limitBytes) { limitBytes_ = limitBytes; }

    // What the cache's folders hold on disk now, in bytes.
    std::uint64_t usedBytes() const;

    // The folder for this recording, the same for every import of the same file (by its absolute
    // path). Not created: the analysis tool makes it.
    std::filesystem::path folderFor(const std::filesystem::path& recording) const;
    // The folder for this set of files: the recording's own for one file, otherwise one for every
    // file with its role, so another set (or the same files in other roles) never shares it.
    std::filesystem::path folderFor(const EpisodeFiles& files) const;

    // Records now as the folder's last use, which eviction goes by.
    static void markUsed(const std::filesystem::path& folder);
    // The cache folder that holds `file` (an analysis's clean track), if it is in this cache.
    std::optional<std::filesystem::path> folderHolding(const std::filesystem::path& file) const;

    // Removes the folder when it holds no plan (a failed or cancelled run); keeps a complete
    // earlier analysis.
    static void discardIfIncomplete(const std::filesystem::path& folder);
    // Removes the folder whatever it holds (a plan that cannot be read).
    static void discard(const std::filesystem::path& folder);

    // Removes folders without a plan older than the grace period, then the least recently used
    // folders until the cache is within its limit. Folders in `keep` (those open projects use)
    // are never removed.
    void evict(const std::vector<std::filesystem::path>& keep = {}) const;
    // Removes every folder but those in `keep` (the open project's analysis, a running one's).
    void clear(const std::vector<std::filesystem::path>& keep) const;

    // Removes the tessaly-<UUID> folders that studios before this cache left in `temporaryFolder`
    // (each analysis had one there); anything else there stays. Returns how many went.
    static int removeEarlierTemporaryFolders(const std::filesystem::path& temporaryFolder);

private:
    std::filesystem::path root_;
    std::uint64_t limitBytes_;
};

} // namespace orvane
