/*
 * Tests how an episode's words become text. Transcript words and camera segments go through
 * spokenWords, then buildCaptionCues, then the SubRip, WebVTT and transcript writers. Along the
 * way, words are named by speaker, deleted stretches are marked or left out, and cues are grouped
 * under line, length and pause limits. The sample project's outputs are compared with stored
 * golden files, and the last test runs FFmpeg's subtitle readers over written captions, so it
 * needs ffmpeg and ffprobe.
 */
#include "CaptionCueBuilder.h"
#include "StudioProject.h"
#include "SubRipWriter.h"
#include "TranscriptWriter.h"
#include "WebVttWriter.h"

#include "SkipOutsideCi.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace orvane {
namespace {

namespace fs = std::filesystem;

// Copies a braced list of words into a vector, so a case can spell its words inline alongside run
// and joined.
std::vector<SpokenWord> wordsOf(std::initializer_list<SpokenWord> words)
{
    return words;
}

// A run of equal words, each `seconds` long, back to back from `start`.
std::vector<SpokenWord> run(const std::string& text, std::size_t count, double start, double seconds,
                            const std::string& speaker = "Speaker A")
{
    // Each time is computed from the index rather than summed, so rounding does not pile up;
    // run("a", 3, 1.0, 0.5) gives 1.0-1.5, 1.5-2.0 and 2.0-2.5.
    std::vector<SpokenWord> words;
    for (std::size_t i = 0; i < count; ++i)
        words.push_back({text, start + seconds * static_cast<double>(i), start + seconds * static_cast<double>(i + 1), speaker});
    return words;
}

std::vector<SpokenWord> joined(std::vector<SpokenWord> a, const std::vector<SpokenWord>& b)
{
    // Appends b after a's words, keeping both in order; the cases use it to put one speaker's run
    // after another's.
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Deleted words are marked in brackets or left out, by their middle; the rest stay as they are.
TEST(TranscriptDeletions, DeletedWordsAreMarkedOrLeftOut)
{
    const std::vector<SpokenWord> words{{"So", 0.0, 0.4, "Speaker A"}, {"um,", 0.5, 0.8, "Speaker A"},
                                        {"yes", 0.9, 1.2, "Speaker A"}, {"really", 1.3, 1.8, "Speaker B"}};
    // "um," (middle 0.65) and "really" (middle 1.55) fall inside a range, even though only 0.1 s
    // of "really" is deleted; "yes" (middle 1.05) does not.
    const std::vector<SourceRange> deleted{{0.5, 0.8}, {1.5, 1.6}};
    const auto texts = [](const std::vector<SpokenWord>& shown) {
        std::vector<std::string> out;
        for (const SpokenWord& word : shown) out.push_back(word.text);
        return out;
    };
    EXPECT_EQ(texts(transcriptWithDeletions(words, deleted, DeletedWordsShown::marked)),
              (std::vector<std::string>{"So", "[um,]", "yes", "[really]"}));
    EXPECT_EQ(texts(transcriptWithDeletions(words, deleted, DeletedWordsShown::leftOut)),
              (std::vector<std::string>{"So", "yes"}));
    EXPECT_EQ(texts(transcriptWithDeletions(words, {}, DeletedWordsShown::leftOut)), texts(words));
}

TEST(CaptionCues, FollowTheBroadcastLimits)
{
    struct Case {
        const char* name;
        std::vector<SpokenWord> words;
        std::vector<CaptionCue> cues;
    };
    const std::string nine = "abcdefghi";  // four fill a line: 4 × 9 + 3 spaces = 39 of 42
    // Worked numbers: nine 0.5 s words fill two lines of 39 characters ending at 4.0 s, so the
    // ninth word opens a cue that is stretched to a full second. Each é is two bytes: three ten-é
    // words make 32 characters and a fourth would make 43, so it wraps. From "two" (ends 1.5) to
    // "three" (2.21) the pause is 0.71 s, over the limit, while the 0.7 s before "two" is not.
    const Case cases[] = {
        {"lines of at most 42 characters, two per cue",
         run(nine, 9, 0.0, 0.5),
         {{0.0, 4.0, "abcdefghi abcdefghi abcdefghi abcdefghi\nabcdefghi abcdefghi abcdefghi abcdefghi", "Speaker A"},
          {4.0, 5.0, "abcdefghi", "Speaker A"}}},
        {"characters, not bytes",
         run("\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", 4, 0.0, 1.0),
         {{0.0, 4.0, "éééééééééé éééééééééé éééééééééé\néééééééééé", "Speaker A"}}},
        {"at most 7 seconds", run("a", 10, 0.0, 1.0),
         {{0.0, 7.0, "a a a a a a a", "Speaker A"}, {7.0, 10.0, "a a a", "Speaker A"}}},
        {"a pause over 0.7 s ends the cue, one of 0.7 s does not",
         wordsOf({{"one", 0.0, 0.5, "Speaker A"}, {"two", 1.2, 1.5, "Speaker A"}, {"three", 2.21, 2.5, "Speaker A"}}),
         {{0.0, 1.5, "one two", "Speaker A"}, {2.21, 3.21, "three", "Speaker A"}}},
        {"a new speaker starts a new cue",
         joined(run("hi", 2, 0.0, 0.75), run("yo", 2, 1.5, 0.75, "Speaker B")),
         {{0.0, 1.5, "hi hi", "Speaker A"}, {1.5, 3.0, "yo yo", "Speaker B"}}},
        {"a short cue stays a second unless the next one starts sooner",
         wordsOf({{"Yes.", 0.0, 0.3, "Speaker A"}, {"No.", 0.6, 0.9, "Speaker B"}, {"Fine.", 5.0, 5.2, "Speaker A"}}),
         {{0.0, 0.6, "Yes.", "Speaker A"}, {0.6, 1.6, "No.", "Speaker B"}, {5.0, 6.0, "Fine.", "Speaker A"}}},
        {"overlapping words never make overlapping cues",
         wordsOf({{"long", 0.0, 3.0, "Speaker A"}, {"cut", 2.0, 2.5, "Speaker B"}}),
         {{0.0, 2.0, "long", "Speaker A"}, {2.0, 3.0, "cut", "Speaker B"}}},
        {"a word longer than a line is never split",
         wordsOf({{"a", 0.0, 0.5, "Speaker A"}, {std::string(50, 'w'), 0.5, 1.0, "Speaker A"}, {"b", 1.0, 1.5, "Speaker A"}}),
         {{0.0, 1.0, "a\n" + std::string(50, 'w'), "Speaker A"}, {1.0, 2.0, "b", "Speaker A"}}},
    };
    // The ends follow the rules: "Yes." stops where "No." starts at 0.6 s, short of a full second.
    // "long" is cut at 2.0 s, where "cut" begins. The 50-character word takes a line of its own,
    // leaving "b" for a new cue.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<CaptionCue> cues = buildCaptionCues(c.words);
        ASSERT_EQ(cues.size(), c.cues.size());
        for (std::size_t i = 0; i < cues.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_DOUBLE_EQ(cues[i].start, c.cues[i].start);
            EXPECT_DOUBLE_EQ(cues[i].end, c.cues[i].end);
            EXPECT_EQ(cues[i].text, c.cues[i].text);
            EXPECT_EQ(cues[i].speaker, c.cues[i].speaker);
        }
    }
}

TEST(SpokenWords, NameSpeakersInOrderAndSkipWhatCannotBeShown)
{
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    const std::vector<TranscriptWord> words = {
        {"later", 12.0, 12.5}, {"first", 0.0, 0.5},  {"", 1.0, 1.2},      {"\x01\n", 1.2, 1.4},
        {"bad", 3.0, 2.0},     {"nan", kNaN, 1.0},   {"mid\nline", 5.0, 5.5}, {"crosstalk", 8.4, 8.5},
        {"gap", 27.0, 27.5},
    };
    // Crosstalk heard before the second speaker names nobody. The gap at 20-30 s shows the first
    // segment of the list, so its word is that segment's speaker's, not the nearer one's.
    const std::vector<CameraSwitchSegment> segments = {
        {"SPEAKER_07", 2, "CAM 2", 10.0, 20.0, 10.0, ""},
        {"SPEAKER_03", 1, "CAM 1", 0.0, 8.0, 8.0, ""},
        {"CROSSTALK", 3, "CAM 3 Wide", 8.0, 10.0, 2.0, ""},
        {"SPEAKER_03", 1, "CAM 1", 30.0, 40.0, 10.0, ""},
    };
    const SpokenWords spoken = spokenWords(words, segments);
    // Only the reversed time and the NaN time are counted; the empty word and the unprintable one
    // are dropped without being counted.
    EXPECT_EQ(spoken.badTimes, 2u);
    // Words come out sorted by start, and a newline inside a word becomes a space. SPEAKER_03,
    // heard first at 0 s, is Speaker A and SPEAKER_07 is Speaker B.
    const std::vector<std::pair<std::string, std::string>> expected = {{"first", "Speaker A"},
                                                                       {"mid line", "Speaker A"},
                                                                       {"crosstalk", "Speaker A"},
                                                                       {"later", "Speaker B"},
                                                                       {"gap", "Speaker B"}};
    ASSERT_EQ(spoken.words.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(spoken.words[i].text, expected[i].first);
        EXPECT_EQ(spoken.words[i].speaker, expected[i].second);
    }
    // Without any segments, every word falls to Speaker A.
    EXPECT_EQ(spokenWords(words, {}).words.back().speaker, "Speaker A");
    // speakerName counts from zero and runs past Z into two letters, the way spreadsheet columns
    // do.
    EXPECT_EQ(speakerName(25), "Speaker Z");
    EXPECT_EQ(speakerName(26), "Speaker AA");
}

std::string readText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Returns the command's standard output, with a nonzero exit status appended as text, so a check
// that expects empty output also fails on the status.
std::string commandOutput(const std::string& command)
{
    std::string output;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
        if (::pclose(pipe) != 0) output += "\n(exit status not 0)";
    }
    return output;
}

// The living sample project's words, named by its camera segments; both the golden-file test and
// the FFmpeg test start from these.
SpokenWords sampleWords()
{
    const StudioProject sample = StudioProject::livingSample();
    return spokenWords(sample.words, sample.cameraSegments);
}

TEST(EpisodeText, SampleEpisodeMatchesTheGoldenFiles)
{
    // Each output is compared byte for byte with its stored file, so any change in spacing,
    // rounding or escaping fails here.
    const fs::path golden = fs::path(ORVANE_SOURCE_DIR) / "tests/interchange/golden";
    const SpokenWords spoken = sampleWords();
    const std::vector<CaptionCue> cues = buildCaptionCues(spoken.words);
    EXPECT_EQ(buildSubRip(cues), readText(golden / "sample-episode.srt"));
    EXPECT_EQ(buildWebVtt(cues), readText(golden / "sample-episode.vtt"));
    EXPECT_EQ(buildTranscriptText(spoken.words), readText(golden / "sample-episode-transcript.txt"));
    EXPECT_EQ(buildTranscriptJson("Ep. 48: Indie Studio Economics", spoken.words),
              readText(golden / "sample-episode-transcript.json"));
}

// FFmpeg's own subtitle readers must take every cue: the sample's and hostile ones.
TEST(EpisodeText, FfmpegReadsEveryCue)
{
    ORVANE_NEEDS_COMMANDS("ffmpeg", "ffprobe");
    // These cues go after the notations themselves: an arrow, markup and entities, text shaped
    // like a whole SubRip cue, and a time past a hundred hours.
    std::vector<CaptionCue> hostile = {
        {0.5, 1.5, "a --> b", "Speaker A"},
        {1.5, 2.5, "<b>&amp; < > &</b>", "Dr <X>"},
        {2.5, 3.5, "1\n00:00:09,000 --> 00:00:10,000", "Speaker B"},
        {360000.0, 360001.0, "past a hundred hours", "Speaker A"},
    };
    const std::vector<CaptionCue> sample = buildCaptionCues(sampleWords().words);
    // Naming the folder by process id keeps test runs in separate processes from writing over each
    // other's files.
    const fs::path folder = fs::temp_directory_path() / ("orvane-captions-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    for (const auto& [name, cues] : {std::pair{"sample", sample}, std::pair{"hostile", hostile}}) {
        for (const bool vtt : {false, true}) {
            SCOPED_TRACE(std::string(name) + (vtt ? " vtt" : " srt"));
            const fs::path file = folder / (std::string(name) + (vtt ? ".vtt" : ".srt"));
            std::ofstream(file, std::ios::binary) << (vtt ? buildWebVtt(cues) : buildSubRip(cues));
            // The null muxer takes no subtitle stream by itself: decode every cue into ASS events.
            EXPECT_EQ(commandOutput("ffmpeg -v error -nostdin -i '" + file.string() +
                                    "' -map 0 -c:s ass -f null - 2>&1"),
                      "");
            // The count must be one packet per cue, so a cue split in two or swallowed by its
            // neighbour changes it.
            const std::string packets = commandOutput(
                "ffprobe -v error -count_packets -show_entries stream=nb_read_packets -of csv=p=0 '" +
                file.string() + "' 2>&1");
            EXPECT_EQ(packets, std::to_string(cues.size()) + "\n");
        }
    }
    fs::remove_all(folder);
}

} // namespace
} // namespace orvane
