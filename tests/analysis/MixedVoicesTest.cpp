#include "AudioDecoder.h"
#include "Diarizer.h"
#include "Levels.h"
#include "Pitch.h"
#include "SpeechActivity.h"
#include "ToolRun.h"
#include "TrueTurns.h"

#include "../support/SkipOutsideCi.h"
#include <gtest/gtest.h>

namespace orvane::tessaly::test {
namespace {

// Three voices on one mixed track, two of them male voices a couple of semitones apart, each
// heard for well under half a minute: the least evidence a voice gets. Only the diarization runs,
// straight on the library, so this takes seconds rather than a full analysis.
TEST(MixedVoices, ThreeVoicesOnOneTrackStayThreeSpeakers)
{
    constexpr const char* kName = "three-voices-60s";
    const Episode episode = syntheticEpisode(kName, 60, 3);
    if (!episode.skipReason.empty()) ORVANE_SKIP_OUTSIDE_CI(episode.skipReason);
    ASSERT_TRUE(episode.failure.empty()) << episode.failure;

    Progress progress(nullptr); // silent
    auto decoded = decodeAudio(episode.dir + "/" + kName + "-mixed.mp4", progress);
    ASSERT_TRUE(decoded.ok()) << decoded.error().message;
    const auto& audio = decoded.value();
    const auto speech = detectSpeech(frameLevelsDb(audio.mix.data(), audio.mix.size(), kFrameSamples));
    const Diarization diarization = diarize(audio, speech, trackPitch(audio.mix, speech), progress);

    EXPECT_FALSE(diarization.perMicrophone);
    EXPECT_EQ(diarization.speakerCount, 3);
    expectOneCameraPerSpeaker(trueTurns(episode.dir + "/" + kName + ".truth.json"), diarization.segments);
}

} // namespace
} // namespace orvane::tessaly::test
