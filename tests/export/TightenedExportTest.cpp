#include "ExportTestMedia.h"
#include "FixtureSet.h"
#include "VideoToolboxExporter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

extern "C" {
#include <libavutil/log.h>
}

namespace orvane {
namespace {

using namespace testmedia;

// Spoken phrases with silences put between them and a spoken "um" after a two-second pause, over a
// steady 100 Hz hum: a hard cut anywhere in the hum leaves a step the hum itself never makes.
class TightenedExportTest : public ::testing::Test {
protected:
    static constexpr double kPauseAfterFirst = 2.0;
    static constexpr double kPauseAfterUm = 0.3;
    static constexpr double kPauseAfterSecond = 1.5;
    static constexpr double kTrailingSilence = 0.8;

    static void SetUpTestSuite()
    {
        av_log_set_level(AV_LOG_ERROR);
        folder_ = scratchFolder("tightened-export");
        sources_.need({"ffprobe"});
        const auto say = [](const std::string& name, const std::string& words) {
            sources_.command(name, "espeak-ng",
                             [words](const std::string& out) { return "-v en-us+m3 -w " + out + " '" + words + "'"; });
        };
        say("first.wav", "So the thing about local video");
        say("um.wav", "um");
        say("second.wav", "is that it never waits");
        say("third.wav", "for anyone at all");
        const auto padded = [](int input, double seconds, const char* label) {
            return "[" + std::to_string(input) + "]aresample=48000,apad=pad_dur=" + std::to_string(seconds) + "[" +
                   label + "];";
        };
        sources_.ffmpeg("spoken.wav", "-i " + quoted(source("first.wav")) + " -i " + quoted(source("um.wav")) + " -i " +
                                          quoted(source("second.wav")) + " -i " + quoted(source("third.wav")) +
                                          " -filter_complex \"" + padded(0, kPauseAfterFirst, "a") +
                                          padded(1, kPauseAfterUm, "b") + padded(2, kPauseAfterSecond, "c") +
                                          padded(3, kTrailingSilence, "d") +
                                          "[a][b][c][d]concat=n=4:v=0:a=1\" -c:a pcm_s16le");
        sources_.ffmpeg("talk.mkv", "-f lavfi -i color=c=0x808080:s=640x360:r=30 -i " + quoted(source("spoken.wav")) +
                                        " -f lavfi -i sine=frequency=100:sample_rate=48000 -filter_complex "
                                        "\"[1][2]amix=inputs=2:duration=first:normalize=0[a]\" -map 0:v -map \"[a]\""
                                        " -c:v libx264 -preset ultrafast -pix_fmt yuv420p -c:a pcm_s16le -shortest");

        // Held out: another voice and other words, never used to tune the cut. Each phrase and
        // filler is spoken on its own and laid at a known place among silences of known length.
        for (const HeldOutPart& part : kHeldOut) {
            sources_.command(std::string(part.name) + ".wav", "espeak-ng", [part](const std::string& out) {
                return std::string("-v en-gb-x-rp+f3 -s 150 -w ") + out + " '" + part.text + "'";
            });
        }
        std::string inputs;
        std::string graph;
        for (std::size_t i = 0; i < std::size(kHeldOut); ++i) {
            inputs += " -i " + quoted(source(std::string(kHeldOut[i].name) + ".wav"));
            graph += "[" + std::to_string(i) + "]aresample=48000,adelay=" + std::to_string(std::lround(kHeldOut[i].silenceBefore * 1000)) +
                     ":all=1[p" + std::to_string(i) + "];";
        }
        for (std::size_t i = 0; i < std::size(kHeldOut); ++i) graph += "[p" + std::to_string(i) + "]";
        graph += "concat=n=" + std::to_string(std::size(kHeldOut)) + ":v=0:a=1,apad=pad_dur=" + std::to_string(kHeldOutTail);
        sources_.ffmpeg("held-out-voice.wav", inputs.substr(1) + " -filter_complex \"" + graph + "\" -c:a pcm_s16le");
        sources_.ffmpeg("held-out.mkv", "-f lavfi -i color=c=0x606060:s=640x360:r=30 -i " + quoted(source("held-out-voice.wav")) +
                                            " -f lavfi -i sine=frequency=130:sample_rate=48000 -filter_complex "
                                            "\"[2]volume=0.6[hum];[1][hum]amix=inputs=2:duration=first:normalize=0[a]\" "
                                            "-map 0:v -map \"[a]\" -c:v libx264 -preset ultrafast -pix_fmt yuv420p "
                                            "-c:a pcm_s16le -shortest");
    }

    struct HeldOutPart {
        const char* name;
        const char* text;
        // Silence laid before the part.
        double silenceBefore;
        bool filler;
    };
    // A short lead-in and a short pause stay; the long pauses and the fillers with theirs go.
    static constexpr HeldOutPart kHeldOut[] = {
        {"harbour", "Every morning the harbour fills with small boats", 0.3, false},
        {"held-um", "um", 1.4, true},
        {"catch", "and the fishermen sort their catch", 0.9, false},
        {"market", "before the market opens", 1.2, false},
        {"tide", "when the tide turns", 0.45, false},
        {"held-uh", "uh", 2.2, true},
        {"quay", "on the quay", 0.2, false},
    };
    static constexpr double kHeldOutTail = 0.4;

    void SetUp() override { ORVANE_ASSERT_READY(sources_.readiness()); }

    static std::string source(const std::string& name) { return sources_.path(name).string(); }
    static std::string path(const std::string& name) { return (folder_ / name).string(); }
    static double seconds(const std::string& file) { return std::stod(probe(file, false)["format"]["duration"].get<std::string>()); }

    // The sound as mono floats at 48 kHz.
    static std::vector<float> samples(const std::string& file)
    {
        const std::string raw =
            commandOutput("ffmpeg -nostdin -v error -i '" + file + "' -map 0:a -ac 1 -ar 48000 -f f32le -");
        std::vector<float> out(raw.size() / sizeof(float));
        std::memcpy(out.data(), raw.data(), out.size() * sizeof(float));
        return out;
    }

    // When the sound first gets louder than the hum can, from `after` on.
    static double onset(const std::vector<float>& sound, double after)
    {
        for (auto i = static_cast<std::size_t>(std::max(after, 0.0) * 48000); i < sound.size(); ++i) {
            if (std::abs(sound[i]) > 0.3F) {
                return static_cast<double>(i) / 48000;
            }
        }
        return -1.0;
    }

    // Around every cut between the kept pieces (clip seconds, within 20 ms), no step from one
    // sample to the next larger than the hum makes.
    static void expectNoStepAtCuts(const std::vector<float>& sound, const std::vector<SourceRange>& kept)
    {
        double cutAt = 0.0;
        for (std::size_t p = 0; p + 1 < kept.size(); ++p) {
            cutAt += kept[p].length();
            SCOPED_TRACE("cut at " + std::to_string(cutAt));
            float largestStep = 0.0F;
            for (auto i = static_cast<std::size_t>((cutAt - 0.02) * 48000); i < (cutAt + 0.02) * 48000 && i + 1 < sound.size(); ++i) {
                largestStep = std::max(largestStep, std::abs(sound[i + 1] - sound[i]));
            }
            EXPECT_LT(largestStep, 0.01F);
        }
    }

    // The words as the analysis would time them: each spoken file as one word, where it lies.
    static std::vector<TranscriptWord> words()
    {
        const double first = seconds(source("first.wav"));
        const double um = seconds(source("um.wav"));
        const double second = seconds(source("second.wav"));
        const double third = seconds(source("third.wav"));
        double at = 0.0;
        std::vector<TranscriptWord> timed;
        const auto add = [&](const char* text, double length, double pauseAfter) {
            timed.push_back({text, at, at + length});
            at += length + pauseAfter;
        };
        add("So", first, kPauseAfterFirst);
        add("um,", um, kPauseAfterUm);
        add("never", second, kPauseAfterSecond);
        add("anyone", third, kTrailingSilence);
        return timed;
    }

    static inline testsupport::FixtureSet sources_;
    static inline std::filesystem::path folder_;
};

TEST_F(TightenedExportTest, CutsPausesAndFillerWithoutClicksAndKeepsCaptionsOnTheirWords)
{
    const std::vector<TranscriptWord> timed = words();
    const double clipEnd = timed.back().end + kTrailingSilence;
    const TightenedCut cut = planTightenedCut(0.0, clipEnd, timed, {}, TightenSettings{});
    ASSERT_EQ(cut.fillersRemoved, 1u);
    ASSERT_EQ(cut.pausesShortened, 2u);
    // The um and the silence around it leave a quarter second; so do the long pause and the end.
    const double expected = timed[0].end + 0.25 + (timed[2].end - timed[2].start) + 0.25 + (timed[3].end - timed[3].start) + 0.25;
    ASSERT_NEAR(cut.tightenedSeconds(), expected, 1e-6);

    ClipFinishing finishing;
    finishing.pieces = cut.pieces;
    finishing.captions = clipCaptionPhrases(timed, {}, 0.0, clipEnd);
    HevcEncoderSettings settings;
    settings.preset = "ultrafast";
    const auto receipt =
        VideoToolboxExporter::exportVerticalHEVC(source("talk.mkv"), std::nullopt, 0.0, clipEnd, 0.5,
                                                 CropFramingMode::single916, path("tight.mp4"), {}, settings, finishing);
    ASSERT_TRUE(receipt.ok()) << receipt.error().message;
    EXPECT_NEAR(receipt->durationSeconds, expected, 0.1);
    const nlohmann::json probed = probe(path("tight.mp4"));
    for (const char* kind : {"video", "audio"}) {
        SCOPED_TRACE(kind);
        EXPECT_NEAR(std::stod(streamOf(probed, kind)["duration"].get<std::string>()), expected, 0.1);
    }
    ASSERT_EQ(receipt->keptPieces.size(), cut.pieces.size());

    // At every cut the hum runs on: no step between samples larger than the hum makes by itself.
    const std::vector<float> sound = samples(path("tight.mp4"));
    expectNoStepAtCuts(sound, receipt->keptPieces);

    // The filler's caption is gone, and each kept word's caption starts where its sound now starts,
    // within a frame.
    const std::vector<CaptionPhraseTiming> shown =
        tightenedCaptionPhrases(finishing.captions, 0.0, finishing.pieces, receipt->keptPieces);
    ASSERT_EQ(shown.size(), 1u);
    ASSERT_EQ(shown[0].text(), "So never anyone");
    const std::vector<float> original = samples(source("talk.mkv"));
    for (const std::size_t w : {1, 2}) {
        SCOPED_TRACE(shown[0].words[w].text);
        const double source = timed[w + 1].start;
        const double leadIn = onset(original, source) - source;
        const double captioned = shown[0].words[w].start;
        EXPECT_NEAR(onset(sound, captioned - 0.1) - captioned, leadIn, 1.0 / 30);
    }
}

// Held-out speech: the tightened clip is as long as the script says it should be, keeps each
// phrase whole where the kept pieces put it, and makes no step at any cut.
TEST_F(TightenedExportTest, HeldOutSpeechLosesItsFillersAndLongPausesAndKeepsEveryPhrase)
{
    std::vector<TranscriptWord> script;
    double at = 0.0;
    double expected = kHeldOutTail;
    for (std::size_t i = 0; i < std::size(kHeldOut); ++i) {
        const HeldOutPart& part = kHeldOut[i];
        const double length = seconds(source(std::string(part.name) + ".wav"));
        at += part.silenceBefore;
        script.push_back({part.filler ? part.text : part.name, at, at + length});
        at += length;
        // A filler goes with the silence on both sides of it, leaving a quarter second; a pause
        // over 0.6 s becomes a quarter second; a shorter one stays.
        if (part.filler) {
            expected += 0.25;
        } else {
            expected += length;
            if (i == 0 || !kHeldOut[i - 1].filler) expected += part.silenceBefore > 0.6 ? 0.25 : part.silenceBefore;
        }
    }
    const double clipEnd = at + kHeldOutTail;
    ASSERT_NEAR(seconds(source("held-out-voice.wav")), clipEnd, 0.005) << "the parts lie where the script says";

    const TightenedCut cut = planTightenedCut(0.0, clipEnd, script, {}, TightenSettings{});
    EXPECT_EQ(cut.fillersRemoved, 2u);
    EXPECT_EQ(cut.pausesShortened, 1u);
    ClipFinishing finishing;
    finishing.pieces = cut.pieces;
    HevcEncoderSettings settings;
    settings.preset = "ultrafast";
    const auto receipt = VideoToolboxExporter::exportVerticalHEVC(source("held-out.mkv"), std::nullopt, 0.0, clipEnd, 0.5,
                                                                  CropFramingMode::single916, path("held-out.mp4"), {},
                                                                  settings, finishing);
    ASSERT_TRUE(receipt.ok()) << receipt.error().message;
    EXPECT_NEAR(seconds(path("held-out.mp4")), expected, 0.1);

    // Each phrase sounds in the clip where the kept pieces put it, as it sounded in the recording.
    const std::vector<float> original = samples(source("held-out.mkv"));
    const std::vector<float> sound = samples(path("held-out.mp4"));
    TightenedCut asCut;
    asCut.pieces = receipt->keptPieces;
    for (const TranscriptWord& word : script) {
        if (fillerKey(word.text) == "um" || fillerKey(word.text) == "uh") continue;
        SCOPED_TRACE(word.text);
        const auto from = static_cast<std::ptrdiff_t>(word.start * 48000);
        const auto count = static_cast<std::ptrdiff_t>((word.end - word.start) * 48000);
        const auto placed = static_cast<std::ptrdiff_t>(asCut.tightenedTime(word.start) * 48000);
        ASSERT_LE(placed + count + 480, static_cast<std::ptrdiff_t>(sound.size()));
        double best = 0.0;
        // The sound's cuts may sit a few milliseconds off the picture's, on a zero crossing.
        for (std::ptrdiff_t lag = -240; lag <= 240; lag += 2) {
            double both = 0.0, heard = 0.0, said = 0.0;
            for (std::ptrdiff_t i = 0; i < count; i += 2) {
                const double a = original[static_cast<std::size_t>(from + i)];
                const double b = sound[static_cast<std::size_t>(std::max<std::ptrdiff_t>(placed + lag + i, 0))];
                both += a * b;
                said += a * a;
                heard += b * b;
            }
            best = std::max(best, both / std::sqrt(said * heard + 1e-12));
        }
        EXPECT_GT(best, 0.9);
    }

    // No step between samples at any cut larger than the hum makes by itself.
    expectNoStepAtCuts(sound, receipt->keptPieces);
}

} // namespace
} // namespace orvane
