// Reading the command line and the render flags, and planning the clip frames.
#include "ClipFramePlan.h"
#include "CommandLine.h"
#include "RenderRequest.h"

#include <gtest/gtest.h>

#include <vector>
#include <ostream>

namespace orvane {
namespace {

struct ArgumentsCase {
    const char* name;
    QStringList arguments;
    RenderRequest expected;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const ArgumentsCase& testCase, std::ostream* out) { *out << testCase.name; }

// Expected request for "--clip DIR": the kind is clip and the output path is the directory. Every
// other field keeps its RenderRequest default, so a row only spells out what its extra flags
// change.
RenderRequest clipInto(const QString& directory)
{
    RenderRequest request;
    request.kind = RenderKind::clip;
    request.outputPath = directory;
    return request;
}

// Expected request for "--snapshot FILE": only the output path is set and the kind stays at
// RenderRequest's default, so the table expects a snapshot-only command line to yield that default
// kind.
RenderRequest snapshotTo(const QString& path)
{
    RenderRequest request;
    request.outputPath = path;
    return request;
}

// Takes the request by value, lets the lambda edit that copy and returns it, so a table row can
// start from clipInto or snapshotTo and change a few fields inline.
template <typename Change>
RenderRequest with(RenderRequest request, Change change)
{
    change(request);
    return request;
}

// Checks each field a flag can set with its own EXPECT, so a failure names the field. The seconds
// use EXPECT_DOUBLE_EQ, which accepts a four-ulp difference, so values parsed from text such as
// "+1e1" or "-2.5" still compare equal to 10 and -2.5.
void expectSameRequest(const RenderRequest* actual, const RenderRequest& expected)
{
    EXPECT_EQ(actual->kind, expected.kind);
    EXPECT_EQ(actual->outputPath, expected.outputPath);
    EXPECT_EQ(actual->cropMode, expected.cropMode);
    EXPECT_EQ(actual->camera, expected.camera);
    EXPECT_DOUBLE_EQ(actual->startSeconds, expected.startSeconds);
    EXPECT_DOUBLE_EQ(actual->endSeconds, expected.endSeconds);
    EXPECT_EQ(actual->frames, expected.frames);
}

class RenderArguments : public ::testing::TestWithParam<ArgumentsCase> {};

TEST_P(RenderArguments, ReadLikeTheCommandLineSays)
{
    // parseCommandLine receives an argv-style list with the program path first, so the rows list
    // only the flags that follow it.
    QStringList arguments{QStringLiteral("/usr/bin/orvane")};
    arguments << GetParam().arguments;
    const auto commandLine = parseCommandLine(arguments);
    ASSERT_TRUE(commandLine.ok()) << commandLine.error().message;
    // One row of the render-flag table: the name gtest prints and uses as the test suffix, the
    // flags that follow the program path, and the request those flags must produce.
    ASSERT_EQ(commandLine->run, RunKind::render);
    const RenderRequest request = renderRequestFrom(*commandLine);
    expectSameRequest(&request, GetParam().expected);
}

// The last argument names each instance after its row, for example
// Table/RenderArguments.ReadLikeTheCommandLineSays/snapshotDefaults, so row names must be unique
// and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, RenderArguments,
    ::testing::Values(
        ArgumentsCase{"snapshotDefaults", {"--snapshot", "out.png"}, snapshotTo("out.png")},
        ArgumentsCase{"modeAnyCaseAndCamera", {"--snapshot", "out.png", "--mode", "SPLIT", "--camera", "3"},
                      with(snapshotTo("out.png"), [](RenderRequest& r) {
                          // "SPLIT" gives split2Up, so the mode word is matched regardless of
                          // case.
                          r.cropMode = CropFramingMode::split2Up;
                          r.camera = 3;
                      })},
        ArgumentsCase{"firstOccurrenceWins", {"--clip", "d", "--mode", "wide", "--mode", "split", "--clip", "e"},
                      with(clipInto("d"), [](RenderRequest& r) { r.cropMode = CropFramingMode::wide; })},
        ArgumentsCase{"clipBeatsSnapshot", {"--clip", "d", "--snapshot", "s.png"}, clipInto("d")},
        ArgumentsCase{"rangeAndCount", {"--clip", "d", "--frames", "3", "--start", "10", "--end", "4"},
                      with(clipInto("d"), [](RenderRequest& r) {
                          // The range is taken as given: a start of 10 after an end of 4 is kept
                          // reversed, neither swapped nor rejected.
                          r.frames = 3;
                          r.startSeconds = 10;
                          r.endSeconds = 4;
                      })},
        ArgumentsCase{"unreadableValuesFallBack",
                      {"--clip", "d", "--start", "soon", "--end", " 4", "--camera", "3.5", "--frames", "ten"},
                      clipInto("d")},
        ArgumentsCase{"signsAndExponents", {"--clip", "d", "--start", "+1e1", "--end", "-2.5", "--frames", "+0"},
                      with(clipInto("d"), [](RenderRequest& r) {
                          // "+1e1" reads as 10 and "+0" as zero frames, so leading signs and
                          // exponents are accepted. By contrast, the row above expects " 4" with a
                          // leading space, "3.5" for the camera, and words to leave the defaults
                          // untouched.
                          r.startSeconds = 10;
                          r.endSeconds = -2.5;
                          r.frames = 0;
                      })}),
    [](const ::testing::TestParamInfo<ArgumentsCase>& info) { return std::string(info.param.name); });

// What a launch does with its arguments: the run it chooses, or the sentence that rejects them.
struct CommandLineCase {
    const char* name;
    QStringList arguments;
    // An empty run means the arguments must be rejected, and problem then holds the exact error
    // message; rows that name a run leave problem empty.
    std::optional<RunKind> run;
    const char* problem = "";
};

// Prints only the row name, so a failing row is reported by name rather than as raw bytes.
void PrintTo(const CommandLineCase& testCase, std::ostream* out) { *out << testCase.name; }

class CommandLineArguments : public ::testing::TestWithParam<CommandLineCase> {};

TEST_P(CommandLineArguments, ChooseARunOrSayWhatIsWrong)
{
    QStringList arguments{QStringLiteral("orvane")};
    arguments << GetParam().arguments;
    const auto commandLine = parseCommandLine(arguments);
    // Rejected rows stop after the message comparison, so the run kind is only dereferenced for
    // rows that name one.
    if (!GetParam().run) {
        ASSERT_FALSE(commandLine.ok());
        EXPECT_EQ(commandLine.error().message, GetParam().problem);
        return;
    }
    ASSERT_TRUE(commandLine.ok()) << commandLine.error().message;
    EXPECT_EQ(commandLine->run, *GetParam().run);
}

// The rows pin down several rules. Qt's own options, and any value they take, are skipped. Flag
// names are case-sensitive, and "--flag=value" counts as unknown. At most one file is accepted.
// --frames takes at most 9999, and a multi-camera import takes 2 to 6 camera files. The rows also
// fix which flags need or exclude others, each with its exact sentence.
INSTANTIATE_TEST_SUITE_P(
    Table, CommandLineArguments,
    ::testing::Values(
        CommandLineCase{"noArgumentsOpensTheWindow", {}, RunKind::window},
        CommandLineCase{"qtOptionsAreLeftForQt",
                        {"-platform", "offscreen", "-style=Fusion", "--reverse", "-qwindowtitle", "x.png"},
                        RunKind::window},
        CommandLineCase{"qtOptionWithARender", {"--platform", "xcb", "--snapshot", "s.png"}, RunKind::render},
        CommandLineCase{"clip", {"--clip", "d", "--mode", "SPLIT", "--frames", "3"}, RunKind::render},
        CommandLineCase{"export", {"--mode", "wide", "--export-fcpxml", "x.fcpxml"}, RunKind::automation},
        CommandLineCase{"unknownFlag", {"--verbose"}, std::nullopt, "unknown option --verbose"},
        CommandLineCase{"flagsAreCaseSensitive", {"--Clip", "d"}, std::nullopt, "unknown option --Clip"},
        CommandLineCase{"noEqualsForm", {"--snapshot=out.png"}, std::nullopt, "unknown option --snapshot=out.png"},
        CommandLineCase{"oneFileOpensInTheWindow", {"episode.orvane"}, RunKind::window},
        CommandLineCase{"oneFileWithARender", {"--clip", "d", "episode.mp4"}, RunKind::render},
        CommandLineCase{"aSecondFile", {"a.orvane", "b.mp4"}, std::nullopt, "unexpected argument b.mp4"},
        CommandLineCase{"aSecondFileAfterAValue", {"--clip", "d", "a.mp4", "more"}, std::nullopt,
                        "unexpected argument more"},
        CommandLineCase{"modeAlone", {"--mode"}, std::nullopt, "--mode needs a value (single|split|wide)"},
        CommandLineCase{"modeWithNothingToFrame", {"--mode", "wide"}, std::nullopt,
                        "--mode needs --clip, --snapshot, --import, --open, --hook, --export-vertical, --export-fcpxml, "
                        "--export-xmeml, --export-srt, --export-vtt, --export-transcript or --export-all"},
        CommandLineCase{"punchInWithNothingToCut", {"--punch-in"}, std::nullopt,
                        "--punch-in needs --import, --open, --hook, --export-vertical, --export-fcpxml, --export-xmeml, "
                        "--export-srt, --export-vtt, --export-transcript or --export-all"},
        CommandLineCase{"clipWithoutValue", {"--clip"}, std::nullopt, "--clip needs a value (DIR)"},
        CommandLineCase{"clipFollowedByAFlag", {"--clip", "--snapshot", "s.png"}, std::nullopt,
                        "--clip needs a value (DIR)"},
        CommandLineCase{"snapshotWithoutValue", {"--clip", "d", "--snapshot"}, std::nullopt,
                        "--snapshot needs a value (FILE.png)"},
        CommandLineCase{"framesAsLastArgument", {"--clip", "d", "--frames"}, std::nullopt,
                        "--frames needs a value (COUNT)"},
        CommandLineCase{"emptyPath", {"--export-srt", ""}, std::nullopt, "--export-srt needs a value (OUT.srt), not an empty one"},
        CommandLineCase{"framesPastTheBound", {"--clip", "d", "--frames", "10000"}, std::nullopt,
                        "--frames takes at most 9999, not 10000"},
        CommandLineCase{"framesAtTheBound", {"--clip", "d", "--frames", "9999"}, RunKind::render},
        CommandLineCase{"bogusMode", {"--clip", "d", "--mode", "bogus"}, std::nullopt,
                        "--mode takes single/split/wide, not bogus"},
        CommandLineCase{"renderOptionAlone", {"--camera", "3"}, std::nullopt, "--camera needs --clip or --snapshot"},
        CommandLineCase{"renderAndAutomation", {"--clip", "d", "--export-xmeml", "x.xml"}, std::nullopt,
                        "--export-xmeml cannot be used with --clip"},
        CommandLineCase{"cacheLimitInTheWindow", {"--cache-limit", "500M"}, RunKind::window},
        CommandLineCase{"cacheLimitWithAnImport", {"--import", "e.mp4", "--cache-limit", "4G"}, RunKind::automation},
        CommandLineCase{"cacheLimitNotASize", {"--cache-limit", "lots"}, std::nullopt,
                        "--cache-limit takes a size such as 500M or 4G, not lots"},
        CommandLineCase{"cacheLimitWithARender", {"--clip", "d", "--cache-limit", "4G"}, std::nullopt,
                        "--cache-limit cannot be used with --clip"},
        CommandLineCase{"multiCameraImport",
                        {"--import", "w.mp4", "--angle", "c1.mp4", "--sound", "m1.wav", "--angle", "c2.mp4", "--sound",
                         "m2.wav", "--export-fcpxml", "x.fcpxml"},
                        RunKind::automation},
        CommandLineCase{"sixCameras",
                        {"--import", "a.mp4", "--angle", "b.mp4", "--angle", "c.mp4", "--angle", "d.mp4", "--angle",
                         "e.mp4", "--angle", "f.mp4"},
                        RunKind::automation},
        CommandLineCase{"sevenCameras",
                        {"--import", "a.mp4", "--angle", "b.mp4", "--angle", "c.mp4", "--angle", "d.mp4", "--angle",
                         "e.mp4", "--angle", "f.mp4", "--angle", "g.mp4"},
                        std::nullopt, "a multi-camera episode takes 2 to 6 camera files, not 7"},
        CommandLineCase{"soundsWithOneCamera", {"--import", "w.mp4", "--sound", "m.wav"}, std::nullopt,
                        "a multi-camera episode takes 2 to 6 camera files, not 1"},
        CommandLineCase{"angleWithoutImport", {"--angle", "c1.mp4", "--export-srt", "x.srt"}, std::nullopt,
                        "--angle needs --import"},
        CommandLineCase{"soundWithOpen", {"--open", "p.orvane", "--sound", "m.wav"}, std::nullopt, "--sound needs --import"},
        CommandLineCase{"angleWithoutItsFile", {"--import", "w.mp4", "--angle"}, std::nullopt,
                        "--angle needs a value (VIDEO)"},
        CommandLineCase{"angleTwice", {"--import", "w.mp4", "--angle", "c1.mp4", "--angle", "./c1.mp4"}, std::nullopt,
                        "c1.mp4 is given twice"},
        CommandLineCase{"angleWithARender", {"--clip", "d", "--angle", "c1.mp4"}, std::nullopt,
                        "--angle cannot be used with --clip"}),
    [](const ::testing::TestParamInfo<CommandLineCase>& info) { return std::string(info.param.name); });

// --help is recorded through wantsHelp while parsing still succeeds. Repeated --mode and
// --snapshot keep their first value. "Wide" comes back as "wide", the listed spelling. An absent
// flag's value tests false.
TEST(CommandLineArguments, FirstOccurrenceCountsAndListedWordsComeBackAsListed)
{
    const auto commandLine =
        parseCommandLine({"orvane", "--help", "--mode", "Wide", "--mode", "split", "--snapshot", "a.png", "--snapshot", "b.png"});
    ASSERT_TRUE(commandLine.ok()) << commandLine.error().message;
    EXPECT_TRUE(commandLine->wantsHelp());
    EXPECT_EQ(commandLine->value("--mode"), QStringLiteral("wide"));
    EXPECT_EQ(commandLine->value("--snapshot"), QStringLiteral("a.png"));
    EXPECT_FALSE(commandLine->value("--clip"));
    // The usage text shows each flag with its value placeholder, as in "--export-vertical
    // OUT.mp4".
    EXPECT_TRUE(commandLineUsage().contains("--export-vertical OUT.mp4"));
}

// values() keeps repeated --angle and --sound files in the order given, even when the two flags
// are interleaved. value() returns the first of them, and an absent flag gives an empty list.
TEST(CommandLineArguments, RepeatedFilesComeBackInOrder)
{
    const auto commandLine = parseCommandLine(
        {"orvane", "--import", "w.mp4", "--angle", "c1.mp4", "--sound", "m.wav", "--angle", "c2.mp4"});
    ASSERT_TRUE(commandLine.ok()) << commandLine.error().message;
    EXPECT_EQ(commandLine->values("--angle"), (QStringList{"c1.mp4", "c2.mp4"}));
    EXPECT_EQ(commandLine->values("--sound"), QStringList{"m.wav"});
    EXPECT_EQ(commandLine->value("--angle"), "c1.mp4");
    EXPECT_TRUE(commandLine->values("--export-srt").isEmpty());
}

TEST(CommandLineArguments, TheCacheLimitComesBackInBytes)
{
    // Sizes use binary units: 500M is 500 << 20 = 524288000 bytes. Without --cache-limit the
    // optional is empty.
    EXPECT_EQ(parseCommandLine({"orvane", "--cache-limit", "500M"})->cacheLimit(), std::optional<std::uint64_t>(500ULL << 20));
    EXPECT_FALSE(parseCommandLine({"orvane"})->cacheLimit());
}

TEST(CommandLineArguments, TheFileComesBackAsGivenAndQtOptionValuesAreNotFiles)
{
    // "-platform" takes "offscreen" as its value, so only "My Episode.orvane" counts as a file,
    // and the space stays inside that one argument.
    const auto commandLine = parseCommandLine({"orvane", "-platform", "offscreen", "My Episode.orvane"});
    ASSERT_TRUE(commandLine.ok()) << commandLine.error().message;
    EXPECT_EQ(commandLine->files(), QStringList{"My Episode.orvane"});
}

TEST(ClipFramePlan, FramesSpanTheRangeWithBothEndsIncluded)
{
    // A row with empty playheads is the 75-frame row, which is spot-checked below instead of
    // listed in full.
    struct Case {
        double start;
        double end;
        qint64 frames;
        std::vector<double> playheads;
    };
    // Both ends are included, so 3 frames from 10 to 4 step by (4 - 10) / 2 = -3, giving 10, 7 and
    // 4. Counts of 0 and -5 both draw one frame at the start, and 75 frames over 9.5..24.5 are
    // spaced by 15/74.
    const std::vector<Case> cases{
        {9.5, 24.5, 75, {}},
        {10, 4, 3, {10, 7, 4}},
        {10, 4, 1, {10}},
        {10, 4, 0, {10}},
        {10, 4, -5, {10}},
        {100, 120, 2, {100, 120}},
    };
    for (const Case& c : cases) {
        // clipFrameCount turns the requested count into the number of frames drawn: per these
        // rows, counts below 1 become 1 and the others are kept.
        const qint64 count = clipFrameCount(c.frames);
        // The long row is checked at indices 0, 1 and 74: the first step is 9.5 + 15/74, and index
        // 74 lands exactly on 24.5.
        if (c.playheads.empty()) {
            ASSERT_EQ(count, 75);
            EXPECT_DOUBLE_EQ(clipFramePlayhead(c.start, c.end, c.frames, 0), 9.5);
            EXPECT_DOUBLE_EQ(clipFramePlayhead(c.start, c.end, c.frames, 1), 9.5 + 15.0 / 74.0);
            EXPECT_DOUBLE_EQ(clipFramePlayhead(c.start, c.end, c.frames, 74), 24.5);
            continue;
        }
        // The count must match the listed playheads, and each index must hit its playhead; a
        // single frame sits at the start time, not the end.
        ASSERT_EQ(count, static_cast<qint64>(c.playheads.size())) << c.frames;
        for (qint64 i = 0; i < count; ++i)
            EXPECT_DOUBLE_EQ(clipFramePlayhead(c.start, c.end, c.frames, i), c.playheads[static_cast<std::size_t>(i)]);
    }
}

// Frame numbers are zero-padded to four digits, so names sort in order up to 9999, while 10000
// simply grows to five digits. The directory is joined with '/' exactly as given, spaces included.
TEST(ClipFramePlan, NamesArePaddedToFourDigitsAndGrowBeyond)
{
    EXPECT_EQ(clipFramePath(QStringLiteral("frames"), 0), QStringLiteral("frames/frame_0000.png"));
    EXPECT_EQ(clipFramePath(QStringLiteral("frames"), 74), QStringLiteral("frames/frame_0074.png"));
    EXPECT_EQ(clipFramePath(QStringLiteral("/tmp/a b"), 9999), QStringLiteral("/tmp/a b/frame_9999.png"));
    EXPECT_EQ(clipFramePath(QStringLiteral("frames"), 10000), QStringLiteral("frames/frame_10000.png"));
}

} // namespace
} // namespace orvane
