#include "AtomicFile.h"
#include "PlanFixture.h"
#include "PlanMapping.h"
#include "ProjectEditing.h"
#include "PlanReader.h"
#include "ProjectFile.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <limits>
#include <tuple>
#include <unistd.h>

namespace orvane {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// A document holding every kind of edit.
ProjectDocument everyEditDocument()
{
    ProjectDocument document;
    document.recording = {"/shows/ep 48.mov", 123456789, 1700000000123456789, 0x8000000000001234ULL, "0badf00d12345678"}; // an inode with the top bit set, as overlay file systems give
    document.plan = readAnalysisPlan(test::fullPlanJson().dump()).value();
    // rank, added, deleted, title, start, end
    document.edits.highlights = {
        {1, false, false, "Renamed \u201Cbest\u201D", std::nullopt, std::nullopt},
        {2, false, true, std::nullopt, std::nullopt, std::nullopt},
        {1, false, false, std::nullopt, 2.25, 30.0},
        {3, true, false, "Missed moment", 100.0, 130.0},
    };
    document.edits.captions = {{0.0, 0.5, "Hullo"}, {10.5, 11.0, "Yeah"}};
    document.measuredExportFps = 212.5;
    return document;
}

TEST(ProjectFileTest, RoundTripKeepsEveryEditAndTheSameBytes)
{
    const ProjectDocument document = everyEditDocument();
    const std::string first = writeProjectDocument(document);
    const auto read = readProjectDocument(first);
    ASSERT_TRUE(read.ok()) << read.error().message;
    EXPECT_EQ(*read, document);
    EXPECT_EQ(writeProjectDocument(*read), first);

    // A plan without a transcript stays without one (not an empty one).
    ProjectDocument bare = document;
    bare.plan.transcript.reset();
    bare.plan.audioCleanup.cleanWav.reset();
    bare.edits = {};
    const auto reread = readProjectDocument(writeProjectDocument(bare));
    ASSERT_TRUE(reread.ok()) << reread.error().message;
    EXPECT_EQ(*reread, bare);
}

// Deleted words are kept by their times under their own key, written only when there are any,
// so a project without them has the bytes it always had.
TEST(ProjectFileTest, DeletedWordsRoundTripAndAreLeftOutWhenThereAreNone)
{
    ProjectDocument document = everyEditDocument();
    const std::string without = writeProjectDocument(document);
    EXPECT_EQ(without.find("deleted_words"), std::string::npos);
    document.edits.deletedWords = {{0.0, 0.5}, {10.5, 11.0}};
    const std::string with = writeProjectDocument(document);
    const auto read = readProjectDocument(with);
    ASSERT_TRUE(read.ok()) << read.error().message;
    EXPECT_EQ(read->edits.deletedWords, document.edits.deletedWords);
    EXPECT_EQ(writeProjectDocument(*read), with);
    json broken = json::parse(with);
    broken["edits"]["deleted_words"][1]["end"] = "late";
    EXPECT_FALSE(readProjectDocument(broken.dump()).ok());
}

TEST(ProjectFileTest, BadFilesNameTheirFault)
{
    const json good = json::parse(writeProjectDocument(everyEditDocument()));
    const std::string goodText = good.dump();
    auto with = [&](const std::string& pointer, const json& value) {
        json document = good;
        document[json::json_pointer(pointer)] = value;
        return document.dump();
    };
    auto without = [&](const std::string& pointer) {
        json document = good;
        const json::json_pointer at(pointer);
        document[at.parent_pointer()].erase(at.back());
        return document.dump();
    };
    struct Case {
        const char* name;
        std::string bytes;
        std::string messagePart;
    };
    const Case cases[] = {
        {"truncated", goodText.substr(0, goodText.size() / 2), "not valid JSON"},
        {"not JSON", "episode notes", "not valid JSON"},
        {"empty", "", "not valid JSON"},
        {"another format", with("/format", "something-else"), "format"},
        {"newer version", with("/version", 2), "newer Orvane"},
        {"version zero", with("/version", 0), "version"},
        {"missing recording", without("/recording"), "recording: required value is missing"},
        {"size as text", with("/recording/size_bytes", "big"), "recording.size_bytes: expected a whole number"},
        {"plan fault", with("/plan/clips/0/start", "soon"), "plan.clips[0].start: expected a number"},
        {"missing edits", without("/edits"), "edits: required value is missing"},
        {"trim past the end", with("/edits/highlights/2/end", 9000.0), "edits.highlights[2].end: 9000.0 is past the end"},
        {"negative start", with("/edits/highlights/3/start", -1.0), "edits.highlights[3].start"},
        {"null time", with("/edits/highlights/3/start", nullptr), "edits.highlights[3].start: required value is missing"},
        {"start after end", with("/edits/highlights/3/start", 140.0), "ends before it starts"},
        {"added without title", without("/edits/highlights/3/title"), "edits.highlights[3].title"},
        {"deleted as text", with("/edits/highlights/1/deleted", "yes"), "edits.highlights[1].deleted: expected true or false"},
        {"caption past the end", with("/edits/captions/1/end", 1e9), "edits.captions[1].end"},
        {"caption text missing", without("/edits/captions/0/text"), "edits.captions[0].text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto read = readProjectDocument(c.bytes);
        ASSERT_FALSE(read.ok());
        EXPECT_NE(read.error().message.find(c.messagePart), std::string::npos) << read.error().message;
    }
    // A NaN time cannot be written as JSON at all: the literal is refused by the parser.
    std::string nanText = goodText;
    nanText.replace(nanText.find("2.25"), 4, "NaN");
    EXPECT_FALSE(readProjectDocument(nanText).ok());
    // The version is read first, so a newer file is refused even when the rest would not read.
    json newer = json::parse(with("/version", 7));
    newer.erase("plan");
    const auto refused = readProjectDocument(newer.dump());
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().code, kProjectErrorNewerVersion);
}

// A chosen caption look is saved and read back as it was; a project that never chose one is written
// exactly as before looks existed (no key at all), and a look's bad value names where it is.
TEST(ProjectFileTest, CaptionLookRoundTripsAndIsAbsentUntilChosen)
{
    ProjectDocument styled = everyEditDocument();
    styled.captionLook = CaptionLook{CaptionStyle::pop, "DejaVu Sans", {0x12, 0xAB, 0xEF}, {0xFF, 0xD6, 0x00},
                                     CaptionSize::large, CaptionPlace::upper};
    const std::string styledBytes = writeProjectDocument(styled);
    const auto read = readProjectDocument(styledBytes);
    ASSERT_TRUE(read.ok()) << read.error().message;
    EXPECT_EQ(read->captionLook, styled.captionLook);
    EXPECT_EQ(writeProjectDocument(*read), styledBytes);
    EXPECT_EQ(json::parse(styledBytes)["caption_look"],
              json::parse(R"({"style": "pop", "font": "DejaVu Sans", "color": "#12ABEF", "highlight": "#FFD600",
                              "size": "l", "place": "upper"})"));

    // Without a look the bytes are those of the same document with the key taken out.
    const std::string plainBytes = writeProjectDocument(everyEditDocument());
    json stripped = json::parse(styledBytes);
    stripped.erase("caption_look");
    EXPECT_EQ(plainBytes, stripped.dump(1) + "\n");
    const auto plain = readProjectDocument(plainBytes);
    ASSERT_TRUE(plain.ok()) << plain.error().message;
    EXPECT_FALSE(plain->captionLook.has_value());
    EXPECT_EQ(writeProjectDocument(*plain), plainBytes);

    // Keys left out keep the built-in look's values.
    json partial = json::parse(plainBytes);
    partial["caption_look"] = {{"style", "Boxed"}};
    const auto partly = readProjectDocument(partial.dump());
    ASSERT_TRUE(partly.ok()) << partly.error().message;
    CaptionLook boxed;
    boxed.style = CaptionStyle::boxed;
    EXPECT_EQ(partly->captionLook, boxed);

    struct Bad {
        const char* key;
        json value;
    };
    const Bad bads[] = {{"style", "sparkle"}, {"color", "white"}, {"highlight", "#12345"}, {"size", "xl"},
                        {"place", "left"},    {"font", 12}};
    for (const Bad& bad : bads) {
        SCOPED_TRACE(bad.key);
        json document = json::parse(styledBytes);
        document["caption_look"][bad.key] = bad.value;
        const auto refused = readProjectDocument(document.dump());
        ASSERT_FALSE(refused.ok());
        EXPECT_NE(refused.error().message.find(std::string("caption_look.") + bad.key), std::string::npos)
            << refused.error().message;
    }
}

// A project saved by the first studio that wrote project files, committed as it was written: a
// renamed or retyped key fails here instead of in users' saved projects. Never regenerate it; a new
// layout gets a new version number and a fixture of its own beside this one.
TEST(ProjectFileTest, VersionOneFileOpensWithEveryEdit)
{
    const auto bytes = readWholeFile(fs::path(ORVANE_SOURCE_DIR) / "tests/model/golden/project-version-1.orvane");
    ASSERT_TRUE(bytes.ok()) << bytes.error().message;
    const auto read = readProjectDocument(*bytes);
    ASSERT_TRUE(read.ok()) << read.error().message;
    const ProjectDocument& document = *read;
    EXPECT_EQ(document.version, 1);
    EXPECT_EQ(document.recording, (RecordingStamp{"/shows/tiny episode.mp4", 482133, 1765584000250000000, std::nullopt, std::nullopt}));
    EXPECT_EQ(document.plan.media.durationSeconds, 60.0);
    EXPECT_EQ(document.plan.audioCleanup.cleanWav, std::optional<std::string>("/tmp/tessaly-tiny/clean.wav"));
    ASSERT_EQ(document.plan.diarization.segments.size(), 2u);
    EXPECT_EQ(document.plan.diarization.segments[1],
              (CameraSwitchSegment{"SPEAKER_01", 2, "CAM 2", 24.0, 60.0, 36.0, "So here is the thing."}));
    ASSERT_EQ(document.plan.clips.size(), 3u);
    EXPECT_EQ(document.plan.clips[1], ViralHookClip(2, "The turn", 25.0, 45.0, 84, "So here is the thing",
                                                    "The argument.", 1, {2}));

    // rank, added, deleted, title, start, end
    const ProjectEdits expected{
        {{1, false, false, "Welcome Back", std::nullopt, std::nullopt},
         {2, false, false, std::nullopt, 26.0, 44.5},
         {3, false, true, std::nullopt, std::nullopt, std::nullopt},
         {4, true, false, "New Highlight at 00:50", 50.0, 60.0}},
        {{2.9, 3.3, "show."}},
    };
    EXPECT_EQ(document.edits, expected);

    // What the studio shows of it.
    const StudioProject shown = applyEdits(mapPlanToProject(document.plan, document.recording.path, {}), document.edits);
    ASSERT_EQ(shown.hooks.size(), 3u);
    const auto hook = [](const ViralHookClip& h) { return std::tuple{h.rank, h.title, h.start, h.end}; };
    EXPECT_EQ(hook(shown.hooks[0]), std::tuple(std::int64_t{1}, std::string("Welcome Back"), 2.0, 20.0));
    EXPECT_EQ(hook(shown.hooks[1]), std::tuple(std::int64_t{2}, std::string("The turn"), 26.0, 44.5));
    EXPECT_EQ(hook(shown.hooks[2]), std::tuple(std::int64_t{4}, std::string("New Highlight at 00:50"), 50.0, 60.0));
    ASSERT_EQ(shown.words.size(), 8u);
    EXPECT_EQ(shown.words[4], (TranscriptWord{"show.", 2.9, 3.3}));
}

class AtomicFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = fs::temp_directory_path() / ("orvane-atomic-" + std::to_string(::getpid()) + "-" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
        file = folder / "ep.orvane";
    }
    void TearDown() override { fs::remove_all(folder); }

    static std::string contents(const fs::path& path) { return readWholeFile(path).value(); }

    fs::path folder;
    fs::path file;
};

TEST_F(AtomicFileTest, SavingKeepsThePreviousVersionAsBackup)
{
    ASSERT_TRUE(writeFileAtomically(file, "one", projectSaveOptions()).ok());
    EXPECT_FALSE(fs::exists(folder / "ep.orvane.bak"));
    ASSERT_TRUE(writeFileAtomically(file, "two", projectSaveOptions()).ok());
    ASSERT_TRUE(writeFileAtomically(file, "three", projectSaveOptions()).ok());
    EXPECT_EQ(contents(file), "three");
    EXPECT_EQ(contents(folder / "ep.orvane.bak"), "two");
    // Nothing else is left in the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 2);
}

TEST_F(AtomicFileTest, AFailedWriteLeavesFileAndBackupIntact)
{
    ASSERT_TRUE(writeFileAtomically(file, "old", projectSaveOptions()).ok());
    ASSERT_TRUE(writeFileAtomically(file, "current", projectSaveOptions()).ok());

    AtomicWriteOptions fullDisk = projectSaveOptions();
    int calls = 0;
    fullDisk.writeSome = [&](int fd, const char* data, std::size_t) -> ssize_t {
        if (calls++ == 0) return ::write(fd, data, 3); // part of it lands, then the disk is full
        errno = ENOSPC;
        return -1;
    };
    const Status failed = writeFileAtomically(file, "the new version", fullDisk);
    ASSERT_FALSE(failed.ok());
    EXPECT_NE(failed.error().message.find("No space left"), std::string::npos) << failed.error().message;
    EXPECT_EQ(contents(file), "current");
    EXPECT_EQ(contents(folder / "ep.orvane.bak"), "old");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 2) << "temporary file left";

    // A folder that is not there fails cleanly too.
    EXPECT_FALSE(writeFileAtomically(folder / "missing" / "x.orvane", "x").ok());
}

TEST_F(AtomicFileTest, BadFilesAreKeptAsideAndStampsChangeWithEverySave)
{
    ASSERT_TRUE(writeFileAtomically(file, "{broken").ok());
    const auto before = fileStamp(file);
    ASSERT_TRUE(before.has_value());
    const auto aside = keepAsBadFile(file);
    ASSERT_TRUE(aside.ok());
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(contents(*aside), "{broken");
    EXPECT_EQ(aside->filename().string().rfind("ep.orvane.bad-", 0), 0u) << aside->string();

    ASSERT_TRUE(writeFileAtomically(file, "{broken").ok());
    EXPECT_NE(fileStamp(file), before) << "same bytes, new file";
    EXPECT_FALSE(fileStamp(folder / "none").has_value());
}

} // namespace
} // namespace orvane
