#include "RecordingCheck.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>

namespace orvane {
namespace {

namespace fs = std::filesystem;

void writeBytes(const fs::path& file, const std::string& bytes)
{
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// A recording of 3 MiB: a first, a middle and a last mebibyte, each of its own letter.
std::string recordingBytes(char first, char middle, char last)
{
    const std::size_t mebibyte = 1 << 20;
    return std::string(mebibyte, first) + std::string(mebibyte, middle) + std::string(mebibyte, last);
}

// A recording replaced by another file of the same size and time is told apart where the stamp
// knows its inode and the digest of its ends; a stamp from before those were kept compares size
// and time only, as it did.
TEST(RecordingCheck, AReplacementOfTheSameSizeAndTimeIsAChange)
{
    const fs::path folder = fs::temp_directory_path() / ("orvane-recording-check-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    const fs::path recording = folder / "episode.mp4";
    const std::string original = recordingBytes('a', 'b', 'c');

    struct Case {
        const char* name;
        // What is done to the analysed recording; its modification time is put back after.
        std::function<void()> replace;
        RecordingState withDigest;
        RecordingState olderStamp;
    };
    const Case cases[] = {
        {"untouched", [] {}, RecordingState::matches, RecordingState::matches},
        // cp -p over it: the same inode written again with other bytes.
        {"other bytes at the start", [&] { writeBytes(recording, recordingBytes('x', 'b', 'c')); },
         RecordingState::changed, RecordingState::matches},
        {"other bytes at the end", [&] { writeBytes(recording, recordingBytes('a', 'b', 'x')); },
         RecordingState::changed, RecordingState::matches},
        // A copy moved into its place: a new inode, though every byte is the same.
        {"the same bytes in a new file",
         [&] {
             writeBytes(folder / "copy.mp4", original);
             fs::rename(folder / "copy.mp4", recording);
         },
         RecordingState::changed, RecordingState::matches},
        {"a longer file", [&] { writeBytes(recording, original + "more"); }, RecordingState::changed,
         RecordingState::changed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(recording, original);
        const auto analysed = stampRecording(recording);
        ASSERT_TRUE(analysed && analysed->inode && analysed->endsDigest);
        const auto time = fs::last_write_time(recording);
        c.replace();
        fs::last_write_time(recording, time);
        EXPECT_EQ(checkRecording(*analysed), c.withDigest);
        RecordingStamp older = *analysed;
        older.inode.reset();
        older.endsDigest.reset();
        EXPECT_EQ(checkRecording(older), c.olderStamp);
    }

    // A file shorter than a mebibyte is digested whole; the digest is the same for the same bytes.
    writeBytes(folder / "short.mp4", "tiny");
    writeBytes(folder / "short-copy.mp4", "tiny");
    EXPECT_EQ(fileEndsDigest(folder / "short.mp4"), fileEndsDigest(folder / "short-copy.mp4"));
    EXPECT_EQ(fileEndsDigest(folder / "short.mp4")->size(), 16u);
    EXPECT_FALSE(fileEndsDigest(folder / "missing.mp4"));
    EXPECT_EQ(checkRecording(RecordingStamp{folder / "missing.mp4", 4, 0, std::nullopt, std::nullopt}), RecordingState::missing);
    fs::remove_all(folder);
}

} // namespace
} // namespace orvane
