/*
 * Checks highlight finding on recordings built by hand. A Recording holds one level, speech flag
 * and pitch value per hundredth of a second, plus words and camera shots. A test builds it with
 * talk and shot, then calls highlights(), which passes everything to findHighlights. The tests
 * cover three cases: a question answered by another speaker outranks a monologue, long unbroken
 * talk is cut between words into clips of 15 to 60 s, and silent or very short recordings.
 */
#include "Highlights.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvane::tessaly {
namespace {

// A recording laid out by hand: speech stretches with a word every 0.4 s, a level and no pitch.
struct Recording {
    double duration;
    std::vector<Word> words;
    std::vector<Segment> segments;
    std::vector<float> levels;
    std::vector<bool> speech;
    std::vector<float> pitch;

    // Frames run at 100 per second, so 70 s gives 7000 frames of silence at -60 dB. Any talk range
    // must end within those frames.
    explicit Recording(double seconds)
        : duration(seconds), levels(static_cast<std::size_t>(seconds * 100), -60.0f),
          speech(levels.size(), false), pitch(levels.size(), 0.0f)
    {
    }

    void talk(double from, double to, const std::string& firstWord = "word")
    {
        for (std::size_t f = static_cast<std::size_t>(from * 100); f < static_cast<std::size_t>(to * 100); ++f) {
            speech[f] = true;
            levels[f] = -20.0f;
        }
        // Each word lasts 0.3 s and starts 0.4 s after the last, and only words that end by `to`
        // are added. For example, talk(1.0, 4.5, "why") puts "why" at 1.0, then "word" at 1.4, 1.8
        // and so on.
        for (double t = from; t + 0.3 <= to; t += 0.4) words.push_back({t == from ? firstWord : "word", t, t + 0.3});
    }

    void shot(const char* speaker, std::int64_t camera, double from, double to)
    {
        segments.push_back({speaker, camera, "CAM " + std::to_string(camera), from, to, to - from, ""});
    }

    std::vector<Clip> highlights(int count = 6) const
    {
        return findHighlights({words, segments, levels, speech, pitch, duration}, count);
    }
};

// A clip edge that merely touches a word's start or end passes. Only an edge strictly inside a
// word fails.
void expectWithinBoundsAndBetweenWords(const std::vector<Clip>& clips, const Recording& recording)
{
    for (const auto& clip : clips) {
        EXPECT_GE(clip.end - clip.start, 15.0 - 1e-9) << clip.start;
        EXPECT_LE(clip.end - clip.start, 60.0 + 1e-9) << clip.start;
        for (const auto& word : recording.words) {
            EXPECT_FALSE(word.start < clip.start && clip.start < word.end) << "starts inside the word at " << word.start;
            EXPECT_FALSE(word.start < clip.end && clip.end < word.end) << "ends inside the word at " << word.start;
        }
    }
}

TEST(Highlights, AQuestionAnsweredByTheOtherSpeakerOutranksAMonologue)
{
    Recording recording(70.0);
    recording.talk(1.0, 4.5, "why"); // the question
    recording.talk(5.0, 30.0);       // answered by the other speaker
    recording.talk(35.0, 65.0);      // one speaker for as long
    recording.shot("SPEAKER_00", 1, 0.0, 4.9);
    recording.shot("SPEAKER_01", 2, 4.9, 34.9);
    recording.shot("SPEAKER_00", 1, 34.9, 70.0);
    const auto clips = recording.highlights();
    ASSERT_FALSE(clips.empty());
    EXPECT_LE(clips[0].start, 1.0);
    // The answer ends at 30 s, so the top clip must stop before the monologue starts at 35 s.
    EXPECT_LE(clips[0].end, 35.0);
    EXPECT_EQ(clips[0].speakers, (std::vector<std::int64_t>{1, 2}));
    expectWithinBoundsAndBetweenWords(clips, recording);
}

TEST(Highlights, LongTalkWithoutPausesIsCutBetweenWordsIntoClipsOfAllowedLength)
{
    Recording recording(150.0);
    recording.talk(0.0, 150.0);
    // 50.05 s falls inside the word spoken from 50.0 to 50.3, so the cut cannot simply be placed
    // at this shot change.
    recording.shot("SPEAKER_00", 1, 0.0, 50.05); // a change found in the middle of a word
    recording.shot("SPEAKER_01", 2, 50.05, 150.0);
    const auto clips = recording.highlights();
    ASSERT_GE(clips.size(), 2u);
    expectWithinBoundsAndBetweenWords(clips, recording);
}

TEST(Highlights, NoSpeechNoHighlightsAndAShortRecordingIsOneClip)
{
    Recording silence(600.0);
    silence.shot("SILENCE", 1, 0.0, 600.0);
    EXPECT_TRUE(silence.highlights().empty());

    Recording shortOne(10.0);
    shortOne.talk(0.5, 9.5);
    shortOne.shot("SPEAKER_00", 1, 0.0, 10.0);
    const auto clips = shortOne.highlights();
    // The recording is 10 s long, below the 15 s minimum, yet it still yields exactly one clip
    // covering all of it.
    ASSERT_EQ(clips.size(), 1u);
    EXPECT_DOUBLE_EQ(clips[0].start, 0.0);
    EXPECT_DOUBLE_EQ(clips[0].end, 10.0);
}

} // namespace
} // namespace orvane::tessaly
