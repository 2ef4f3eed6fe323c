// An export never writes over what it reads: the same file under any name, or a file inside an
// input folder.
#include "ExportDestinationCheck.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace orvane {
namespace {

namespace fs = std::filesystem;

// The fixture builds a folder per process id under the temp directory, holding a recording and a
// cleaned track. It lists four inputs: those two files, the analysis folder, and a path that does
// not exist.
class ExportDestinationCheckTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = fs::temp_directory_path() / ("orvane-destination-" + std::to_string(getpid()));
        // Clears anything left from an earlier run with the same process id before files are made.
        fs::remove_all(root);
        recording = root / "shows" / "episode.mp4";
        cleanTrack = root / "analysis" / "clean.wav";
        fs::create_directories(root / "shows");
        fs::create_directories(root / "analysis");
        std::ofstream(recording) << "movie";
        std::ofstream(cleanTrack) << "RIFF";
        inputs = {{recording, "the source recording"},
                  {cleanTrack, "the cleaned voice track"},
                  {root / "analysis", "the analysis folder"},
                  {root / "gone.wav", "a file that is not there"}};
    }
    // Removes the whole folder, links and pipe included, after each test.
    void TearDown() override { fs::remove_all(root); }

    fs::path root;
    fs::path recording;
    fs::path cleanTrack;
    std::vector<ExportInput> inputs;
};

TEST_F(ExportDestinationCheckTest, RefusesInputsUnderAnyNameAndAcceptsEverythingElse)
{
    // A hard link and a symlink give the recording two more names, and a directory symlink gives
    // the analysis folder one; each must be recognised as that same input.
    fs::create_hard_link(recording, root / "hard.mp4");
    fs::create_symlink(recording, root / "soft.mp4");
    fs::create_directory_symlink(root / "analysis", root / "cache-link");

    struct Case {
        fs::path destination;
        const char* refusal; // empty: accepted
    };
    // A refusal is matched as a substring, so short forms like "is the source recording." check
    // only the reason. cache-link/.. resolves to the root, outside every input, so beside.mp4 is
    // accepted. gone.wav is accepted because its input does not exist.
    const std::vector<Case> cases{
        {recording, "is the source recording. Choose another file."},
        {root / "shows" / ".." / "shows" / "episode.mp4", "is the source recording."},
        {root / "hard.mp4", "is the source recording."},
        {root / "soft.mp4", "is the source recording."},
        {cleanTrack, "is the cleaned voice track."},
        {root / "analysis", "is the analysis folder."},
        {root / "analysis" / "clip.mp4", "is inside the analysis folder. Choose another folder."},
        {root / "cache-link" / "nested" / "clip.mp4", "is inside the analysis folder."},
        {root / "cache-link" / ".." / "beside.mp4", ""},
        {root / "shows" / "episode-9x16.mp4", ""},
        {root / "gone.wav", ""},
    };
    for (const Case& c : cases) {
        const Status status = checkExportDestination(c.destination, inputs);
        // An empty refusal marks a destination that must be accepted; on failure the message is
        // printed to show why it was refused.
        if (*c.refusal == '\0') {
            EXPECT_TRUE(status.ok()) << c.destination << ": " << (status.ok() ? "" : status.error().message);
            continue;
        }
        ASSERT_FALSE(status.ok()) << c.destination;
        EXPECT_EQ(status.error().message.rfind("Not written: " + fs::absolute(c.destination).string() + " ", 0), 0u)
            << status.error().message;
        EXPECT_NE(status.error().message.find(c.refusal), std::string::npos) << status.error().message;
    }
}

TEST_F(ExportDestinationCheckTest, RelativePathsAreResolvedFromTheWorkingDirectory)
{
    const fs::path before = fs::current_path();
    // Moving into shows makes the relative "episode.mp4" name the recording. The old directory is
    // restored before the check, so a failure cannot leave later tests in the wrong folder.
    fs::current_path(root / "shows");
    const Status status = checkExportDestination("episode.mp4", inputs);
    fs::current_path(before);
    EXPECT_FALSE(status.ok());
}

// An export renames a new file over its destination, which would turn a device or a pipe into a
// regular file; a link to a plain file is still that file.
TEST_F(ExportDestinationCheckTest, RefusesDestinationsThatAreNotPlainFiles)
{
    // The assertion stops the test if the named pipe cannot be made.
    ASSERT_EQ(mkfifo((root / "pipe.srt").c_str(), 0600), 0);
    fs::create_directory(root / "folder.srt");
    // link.srt points to a regular file written just after, so it is accepted as that file.
    fs::create_symlink(root / "shows" / "other.srt", root / "link.srt");
    std::ofstream(root / "shows" / "other.srt") << "1";
    const std::vector<std::pair<fs::path, const char*>> cases{
        {"/dev/null", "is a character device, not a file."},
        {root / "pipe.srt", "is a named pipe, not a file."},
        {root / "folder.srt", "is a folder, not a file."},
        {root / "link.srt", ""},
    };
    for (const auto& [destination, refusal] : cases) {
        const Status status = checkExportDestination(destination, inputs);
        if (*refusal == '\0') {
            EXPECT_TRUE(status.ok()) << destination;
            continue;
        }
        ASSERT_FALSE(status.ok()) << destination;
        EXPECT_NE(status.error().message.find(refusal), std::string::npos) << status.error().message;
    }
}

} // namespace
} // namespace orvane
