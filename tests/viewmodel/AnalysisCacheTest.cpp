// The analysis cache stays within its size limit by dropping the folders used longest ago, and
// clears folders of runs that produced nothing.
#include "AnalysisCache.h"
#include "FolderLock.h"
#include "PipelineTestSupport.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QTemporaryDir>

#include <chrono>
#include <variant>

namespace orvane {
namespace {

namespace fs = std::filesystem;

// A folder with a plan (unless planless) and `bytes` of cleaned track, last used `hoursAgo`.
fs::path makeAnalysis(const fs::path& root, const std::string& name, std::size_t bytes, int hoursAgo,
                      bool withPlan = true)
{
    const fs::path folder = root / name;
    test::writeFile(folder / "clean.wav", std::string(bytes, 'x'));
    if (withPlan) test::writeFile(folder / "plan.json", "{}");
    fs::last_write_time(folder, fs::file_time_type::clock::now() - std::chrono::hours(hoursAgo));
    return folder;
}

TEST(AnalysisCacheTest, EvictsTheLeastRecentlyUsedUntilWithinTheLimitAndNeverWhatIsKept)
{
    QTemporaryDir temp;
    const fs::path root = test::pathOf(temp);
    const AnalysisCache cache(root, 3100); // four analyses of just over 1000 bytes
    const auto oldest = makeAnalysis(root, "oldest", 1000, 50);
    const auto kept = makeAnalysis(root, "kept-open", 1000, 40);
    const auto older = makeAnalysis(root, "older", 1000, 30);
    const auto recent = makeAnalysis(root, "recent", 1000, 1);
    const auto failedLongAgo = makeAnalysis(root, "failed-long-ago", 0, 48, false);
    const auto running = makeAnalysis(root, "running-now", 5000, 0, false);

    AnalysisCache::markUsed(older); // used again just now: now the most recent
    cache.evict({kept});

    EXPECT_FALSE(fs::exists(oldest));
    EXPECT_TRUE(fs::exists(kept));
    EXPECT_TRUE(fs::exists(older));
    EXPECT_TRUE(fs::exists(recent));
    EXPECT_FALSE(fs::exists(failedLongAgo));
    EXPECT_TRUE(fs::exists(running)) << "a planless folder may still be written";

    // Over the limit with only what is kept: nothing else to remove, nothing kept goes.
    const AnalysisCache tiny(root, 1);
    tiny.evict({kept, older, recent});
    EXPECT_TRUE(fs::exists(kept) && fs::exists(older) && fs::exists(recent));
    tiny.evict({});
    EXPECT_FALSE(fs::exists(kept) || fs::exists(older) || fs::exists(recent));
}

// Earlier studios left tessaly-<UUID> in the temporary folder for every analysis; those go, and
// nothing else there: not the running tool's own folders, not files, not other names.
TEST(AnalysisCacheTest, RemovesTheFoldersEarlierStudiosLeftInTheTemporaryFolder)
{
    QTemporaryDir temp;
    const fs::path root = test::pathOf(temp);
    const fs::path earlier[] = {root / "tessaly-0F8E3C2A-1B2C-4D3E-8F90-A1B2C3D4E5F6",
                                root / "tessaly-00000000-0000-0000-0000-000000000000"};
    test::writeFile(earlier[0] / "clean.wav", "RIFF");
    test::writeFile(earlier[0] / "plan.json", "{}");
    fs::create_directories(earlier[1]);
    const fs::path others[] = {root / "tessaly-asr-a1B2c3", root / "tessaly-0f8e3c2a-1b2c-4d3e-8f90-a1b2c3d4e5f6",
                               root / "tessaly-0F8E3C2A-1B2C-4D3E-8F90-A1B2C3D4E5F6.keep", root / "something-else"};
    for (const auto& folder : others) fs::create_directories(folder);
    const fs::path file = root / "tessaly-1F8E3C2A-1B2C-4D3E-8F90-A1B2C3D4E5F6";
    test::writeFile(file, "a file, not a folder");

    EXPECT_EQ(AnalysisCache::removeEarlierTemporaryFolders(root), 2);
    for (const auto& folder : earlier) EXPECT_FALSE(fs::exists(folder)) << folder;
    for (const auto& folder : others) EXPECT_TRUE(fs::exists(folder)) << folder;
    EXPECT_TRUE(fs::exists(file));
    EXPECT_EQ(AnalysisCache::removeEarlierTemporaryFolders(root / "missing"), 0);
}

// Two imports of the same recording: the one that fails on the folder's lock must leave the folder
// of the run holding it, whatever it is cleared by.
TEST(AnalysisCacheTest, AFolderARunHoldsIsNeverRemoved)
{
    QTemporaryDir temp;
    const fs::path root = test::pathOf(temp);
    const auto writing = makeAnalysis(root, "writing", 1000, 48, false);
    const auto unreadable = makeAnalysis(root, "unreadable-plan", 1000, 48);
    {
        auto heldWriting = FolderLock::take(writing);
        auto heldUnreadable = FolderLock::take(unreadable);
        ASSERT_TRUE(std::holds_alternative<FolderLock>(heldWriting) && std::holds_alternative<FolderLock>(heldUnreadable));
        AnalysisCache::discardIfIncomplete(writing);
        AnalysisCache::discard(unreadable);
        AnalysisCache(root, 1).evict();
        EXPECT_TRUE(fs::exists(writing / "clean.wav"));
        EXPECT_TRUE(fs::exists(unreadable / "plan.json"));
    }
    // Once the run let go they are cleared as before, and the lock leaves nothing behind.
    AnalysisCache::discardIfIncomplete(writing);
    AnalysisCache::discard(unreadable);
    EXPECT_FALSE(fs::exists(writing) || fs::exists(unreadable));
}

TEST(AnalysisCacheTest, OneFolderPerRecordingUnderTheUsersCache)
{
    test::ScopedEnv cacheHome("XDG_CACHE_HOME", QByteArray("/home/someone/.cache"));
    const AnalysisCache cache;
    EXPECT_EQ(cache.root(), fs::path("/home/someone/.cache/Orvane/analysis"));
    const fs::path folder = cache.folderFor("/shows/Ep 12: $(id) — final.mov");
    EXPECT_EQ(folder.parent_path(), cache.root());
    // Readable, and only characters that need no quoting anywhere.
    EXPECT_TRUE(QRegularExpression("^Ep_12[A-Za-z0-9_]*final-[0-9a-f]{16}$")
                    .match(QString::fromStdString(folder.filename().string()))
                    .hasMatch())
        << folder;
    EXPECT_EQ(cache.folderFor("/shows/./Ep 12: $(id) — final.mov"), folder);
    EXPECT_NE(cache.folderFor("/other/Ep 12: $(id) — final.mov"), folder);
}

// A set of files has a folder of its own: another set of the same recording, or the same files in
// other roles or another camera order, never shares one; one file keeps the recording's folder.
TEST(AnalysisCacheTest, EverySetOfFilesHasItsOwnFolder)
{
    const AnalysisCache cache("/cache");
    const EpisodeFiles set{"/shows/wide.mp4", {"/shows/close1.mp4", "/shows/close2.mp4"}, {"/shows/mic.wav"}};
    EXPECT_EQ(cache.folderFor(EpisodeFiles{"/shows/wide.mp4", {}, {}}), cache.folderFor("/shows/wide.mp4"));
    EXPECT_EQ(cache.folderFor(EpisodeFiles{"/shows/./wide.mp4", set.angles, set.sounds}), cache.folderFor(set));
    EXPECT_EQ(cache.folderFor(set).parent_path(), fs::path("/cache"));
    EXPECT_TRUE(cache.folderFor(set).filename().string().starts_with("wide-"));
    const EpisodeFiles others[] = {
        {"/shows/wide.mp4", {"/shows/close1.mp4"}, {"/shows/mic.wav"}},
        {"/shows/wide.mp4", {"/shows/close2.mp4", "/shows/close1.mp4"}, {"/shows/mic.wav"}},
        {"/shows/wide.mp4", {"/shows/close1.mp4", "/shows/close2.mp4", "/shows/mic.wav"}, {}},
        {"/shows/wide.mp4", {"/shows/close1.mp4", "/shows/close2.mp4"}, {}},
    };
    for (const EpisodeFiles& other : others) EXPECT_NE(cache.folderFor(other), cache.folderFor(set));
    EXPECT_NE(cache.folderFor(others[3]), cache.folderFor("/shows/wide.mp4"));
}

} // namespace
} // namespace orvane
