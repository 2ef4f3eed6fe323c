// Files written beside their destination: only a finished one replaces it, and the hidden files a
// killed writer left are told from those still being written.
#include "TemporaryOutputFile.h"
#include "WriteFileAtomically.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace orvane {
namespace {

namespace fs = std::filesystem;

// Reads the whole file as bytes. A missing file gives an empty string because the stream simply
// fails.
std::string readAll(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class TemporaryOutputFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The folder name carries the process id so parallel test processes do not share it.
        // Anything left there by an earlier run with the same id is cleared first.
        folder = fs::temp_directory_path() / ("orvane-partials-" + std::to_string(getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }
    fs::path folder;
};

TEST_F(TemporaryOutputFileTest, StalePartialsGoAndLiveOnesStay)
{
    // This file is held open for the whole test, so it is a partial still being written and must
    // survive the sweep.
    const auto live = TemporaryOutputFile::create(folder / "clip.mp4");
    ASSERT_TRUE(live.ok());
    // Of the four planted files only the first two fit the stale pattern: a hidden name, the stem,
    // '.partial-' and six letters or digits, with an optional extension. 'short' has five
    // characters, and the last file is not hidden.
    std::ofstream(folder / ".clip.partial-a1B2c3.mp4") << "left by a killed export";
    std::ofstream(folder / ".episode.partial-Zz9Zz9") << "no extension";
    std::ofstream(folder / ".clip.partial-short.mp4") << "not our pattern";
    std::ofstream(folder / "clip.partial-a1B2c3.mp4") << "not hidden: the user's";

    // The count covers only the files actually removed, not the live one that was skipped.
    EXPECT_EQ(TemporaryOutputFile::removeStalePartials(folder), 2);
    EXPECT_TRUE(fs::exists(live->path()));
    EXPECT_FALSE(fs::exists(folder / ".clip.partial-a1B2c3.mp4"));
    EXPECT_FALSE(fs::exists(folder / ".episode.partial-Zz9Zz9"));
    EXPECT_TRUE(fs::exists(folder / ".clip.partial-short.mp4"));
    EXPECT_TRUE(fs::exists(folder / "clip.partial-a1B2c3.mp4"));
}

// Any name the file system takes as a destination works, though the hidden name is longer; the
// stem is cut between characters, never inside one.
TEST_F(TemporaryOutputFileTest, NamesNearTheLimitGetAShortenedPartialName)
{
    const std::string accented = "\xc3\xa9"; // two bytes
    // The byte lengths are 249, 253, 240 and 255, and the last is already hidden with no
    // extension. For the third, the hidden name would be 1 + 236 + 15 + 4 = 256 bytes, so dropping
    // a single byte would split the two-byte character.
    for (const std::string& name : {std::string(245, 'a') + ".mp4", std::string(1, 'b') + accented + std::string(246, 'c') + ".srt",
                                    std::string(234, 'x') + accented + ".mp4", "." + std::string(254, 'e')}) {
        ASSERT_LE(name.size(), 255u);
        auto file = TemporaryOutputFile::create(folder / name);
        ASSERT_TRUE(file.ok()) << name.size() << ": " << file.error().message;
        const std::string partial = file->path().filename().string();
        EXPECT_LE(partial.size(), 255u);
        // The partial name must hold the two-byte character whole or contain none of its lead
        // byte. A lone 0xC3 would mean the stem was cut inside it.
        EXPECT_EQ(partial.find("\xc3\xa9") == std::string::npos, partial.find('\xc3') == std::string::npos) << partial;
        ASSERT_EQ(write(file->descriptor(), "x", 1), 1);
        // commit moves the partial onto the destination name, so no partial remains afterwards.
        ASSERT_TRUE(file->commit().ok());
        EXPECT_EQ(readAll(folder / name), "x");
    }
    // Partial names cut short are still recognised as stale ones.
    std::ofstream(folder / ("." + std::string(232, 'a') + ".partial-a1B2c3.mp4")) << "left";
    // Only the planted file counts, since each committed partial was already renamed onto its
    // destination.
    EXPECT_EQ(TemporaryOutputFile::removeStalePartials(folder), 1);
}

TEST_F(TemporaryOutputFileTest, AtomicWriteKeepsPermissionsAndLinks)
{
    const fs::path target = folder / "timeline.xml";
    std::ofstream(target) << "old";
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write);
    fs::create_symlink(target, folder / "link.xml");

    // Writing through the link must replace the target's contents, while the link stays a link and
    // the target keeps its owner-only mode.
    ASSERT_TRUE(writeFileAtomically(folder / "link.xml", "new").ok());
    EXPECT_TRUE(fs::is_symlink(folder / "link.xml"));
    EXPECT_EQ(readAll(target), "new");
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);

    const Status intoFolder = writeFileAtomically(folder, "x");
    ASSERT_FALSE(intoFolder.ok());
    EXPECT_EQ(intoFolder.error().message, "Writing " + folder.string() + ": Is a directory");
    // Only timeline.xml and link.xml remain, so the failed write left no temporary file in the
    // folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), {}), 2) << "nothing left behind";
}

} // namespace
} // namespace orvane
