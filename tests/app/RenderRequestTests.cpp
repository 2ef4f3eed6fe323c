// Reading the render flags and planning the clip frames.
#include "ClipFramePlan.h"
#include "RenderRequest.h"

#include <gtest/gtest.h>

#include <vector>
#include <ostream>

namespace orvane {
namespace {

struct ArgumentsCase {
    const char* name;
    QStringList arguments;
    std::optional<RenderRequest> expected;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const ArgumentsCase& testCase, std::ostream* out) { *out << testCase.name; }

RenderRequest clipInto(const QString& directory)
{
    RenderRequest request;
    request.kind = RenderKind::clip;
    request.outputPath = directory;
    return request;
}

RenderRequest snapshotTo(const QString& path)
{
    RenderRequest request;
    request.outputPath = path;
    return request;
}

template <typename Change>
RenderRequest with(RenderRequest request, Change change)
{
    change(request);
    return request;
}

void expectSameRequest(const std::optional<RenderRequest>& actual, const std::optional<RenderRequest>& expected)
{
    ASSERT_EQ(actual.has_value(), expected.has_value());
    if (!actual)
        return;
    EXPECT_EQ(actual->kind, expected->kind);
    EXPECT_EQ(actual->outputPath, expected->outputPath);
    EXPECT_EQ(actual->cropMode, expected->cropMode);
    EXPECT_EQ(actual->camera, expected->camera);
    EXPECT_DOUBLE_EQ(actual->startSeconds, expected->startSeconds);
    EXPECT_DOUBLE_EQ(actual->endSeconds, expected->endSeconds);
    EXPECT_EQ(actual->frames, expected->frames);
}

class RenderArguments : public ::testing::TestWithParam<ArgumentsCase> {};

TEST_P(RenderArguments, ReadLikeTheCommandLineSays)
{
    QStringList arguments{QStringLiteral("/usr/bin/orvane")};
    arguments << GetParam().arguments;
    expectSameRequest(renderRequestFromArguments(arguments), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, RenderArguments,
    ::testing::Values(
        ArgumentsCase{"noArguments", {}, std::nullopt},
        ArgumentsCase{"unrelated", {"--verbose", "x.png"}, std::nullopt},
        ArgumentsCase{"flagsMatchWholeAndCaseSensitive", {"--Clip", "d", "--snapshot=out.png"}, std::nullopt},
        ArgumentsCase{"clipLastAlone", {"--clip"}, std::nullopt},
        ArgumentsCase{"snapshotDefaults", {"--snapshot", "out.png"}, snapshotTo("out.png")},
        ArgumentsCase{"modeAnyCaseAndCamera", {"--snapshot", "out.png", "--mode", "SPLIT", "--camera", "3"},
                      with(snapshotTo("out.png"), [](RenderRequest& r) {
                          r.cropMode = CropFramingMode::split2Up;
                          r.camera = 3;
                      })},
        ArgumentsCase{"unknownModeIsSingle", {"--snapshot", "s.png", "--mode", "vertical"}, snapshotTo("s.png")},
        ArgumentsCase{"firstOccurrenceWins", {"--clip", "d", "--mode", "wide", "--mode", "split", "--clip", "e"},
                      with(clipInto("d"), [](RenderRequest& r) { r.cropMode = CropFramingMode::wide; })},
        ArgumentsCase{"clipBeatsSnapshot", {"--clip", "d", "--snapshot", "s.png"}, clipInto("d")},
        ArgumentsCase{"snapshotWhenClipHasNoValue", {"--snapshot", "s.png", "--clip"}, snapshotTo("s.png")},
        ArgumentsCase{"rangeAndCount", {"--clip", "d", "--frames", "3", "--start", "10", "--end", "4"},
                      with(clipInto("d"), [](RenderRequest& r) {
                          r.frames = 3;
                          r.startSeconds = 10;
                          r.endSeconds = 4;
                      })},
        ArgumentsCase{"unreadableValuesFallBack",
                      {"--clip", "d", "--start", "soon", "--end", " 4", "--camera", "3.5", "--frames", "ten"},
                      clipInto("d")},
        ArgumentsCase{"signsAndExponents", {"--clip", "d", "--start", "+1e1", "--end", "-2.5", "--frames", "+0"},
                      with(clipInto("d"), [](RenderRequest& r) {
                          r.startSeconds = 10;
                          r.endSeconds = -2.5;
                          r.frames = 0;
                      })},
        ArgumentsCase{"framesAsLastArgument", {"--clip", "d", "--frames"}, clipInto("d")}),
    [](const ::testing::TestParamInfo<ArgumentsCase>& info) { return std::string(info.param.name); });

TEST(ClipFramePlan, FramesSpanTheRangeWithBothEndsIncluded)
{
    struct Case {
        double start;
        double end;
        qint64 frames;
        std::vector<double> playheads;
    };
    const std::vector<Case> cases{
        {9.5, 24.5, 75, {}},
        {10, 4, 3, {10, 7, 4}},
        {10, 4, 1, {10}},
        {10, 4, 0, {10}},
        {10, 4, -5, {10}},
        {100, 120, 2, {100, 120}},
    };
    for (const Case& c : cases) {
        const qint64 count = clipFrameCount(c.frames);
        if (c.playheads.empty()) {
            ASSERT_EQ(count, 75);
            EXPECT_DOUBLE_EQ(clipFramePlayhead(c.start, c.end, c.frames, 0), 9.5);
            EXPECT_DOUBLE_EQ(clipFramePlayhead(c.start, c.end, c.frames, 1), 9.5 + 15.0 / 74.0);
            EXPECT_DOUBLE_EQ(clipFramePlayhead(c.start, c.end, c.frames, 74), 24.5);
            continue;
        }
        ASSERT_EQ(count, static_cast<qint64>(c.playheads.size())) << c.frames;
        for (qint64 i = 0; i < count; ++i)
            EXPECT_DOUBLE_EQ(clipFramePlayhead(c.start, c.end, c.frames, i), c.playheads[static_cast<std::size_t>(i)]);
    }
}

TEST(ClipFramePlan, NamesArePaddedToFourDigitsAndGrowBeyond)
{
    EXPECT_EQ(clipFramePath(QStringLiteral("frames"), 0), QStringLiteral("frames/frame_0000.png"));
    EXPECT_EQ(clipFramePath(QStringLiteral("frames"), 74), QStringLiteral("frames/frame_0074.png"));
    EXPECT_EQ(clipFramePath(QStringLiteral("/tmp/a b"), 9999), QStringLiteral("/tmp/a b/frame_9999.png"));
    EXPECT_EQ(clipFramePath(QStringLiteral("frames"), 10000), QStringLiteral("frames/frame_10000.png"));
}

} // namespace
} // namespace orvane
