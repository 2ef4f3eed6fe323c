#include "VoiceSeparation.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

TEST(VoiceSeparation, NoteSaysHowSureTheSpeakerCountIs)
{
    struct Case {
        VoiceSeparation separation;
        const char* note;
    };
    const Case cases[] = {
        {{2, 0.9, 0.6, 24.0}, "speakers: 2 (clear)"},
        {{1, 1.2, std::nullopt, 30.0}, "speakers: 1 (clear)"},
        {{1, 0.05, std::nullopt, 9.0}, "speakers: 1 (voices may be merged; noisy sound)"},
        {{2, 0.1, 0.8, 26.0}, "speakers: 2 (voices may be merged)"},
        // In noise a join needs a wider margin to be clear.
        {{1, 0.45, std::nullopt, 3.0}, "speakers: 1 (voices may be merged; noisy sound)"},
        {{1, 0.45, std::nullopt, 18.0}, "speakers: 1 (clear)"},
        {{2, 0.8, 0.4, 6.0}, "speakers: 2 (clear)"},
        // A join made close to the line is the likelier fault and is named first.
        {{3, 0.1, 0.05, 22.0}, "speakers: 3 (voices may be merged)"},
        {{3, 0.7, 0.05, 25.0}, "speakers: 3 (a voice may be split)"},
        {{2, 0.7, 0.1, 8.0}, "speakers: 2 (a voice may be split; noisy sound)"},
        // A split the faces made is named whatever the sound's margins said.
        {{2, 0.05, std::nullopt, 24.0, 1}, "speakers: 2 (voices told apart by their faces)"},
        {{3, 0.9, 0.6, 9.0, 1}, "speakers: 3 (voices told apart by their faces; noisy sound)"},
        // Exactly on the line counts as clear.
        {{2, kClearSeparationMargin, kClearSeparationMargin, kNoisySoundDb}, "speakers: 2 (clear)"},
    };
    for (const Case& c : cases) EXPECT_EQ(voiceSeparationNote(c.separation), c.note) << c.note;
}

TEST(VoiceSeparation, NoNoteWithoutASeparation)
{
    // One microphone each, or a plan from before the separation was recorded.
    EXPECT_EQ(voiceSeparationNote(std::nullopt), std::nullopt);
}

} // namespace
} // namespace orvane
