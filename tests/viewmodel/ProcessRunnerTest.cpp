#include "PipelineTestSupport.h"
#include "ProcessRunner.h"

#include <gtest/gtest.h>

#include <QObject>

namespace orvane {
namespace {

// Result of one run: the outcome if it arrived, every progress report in order, and how many times
// the completion callback fired.
struct Run {
    std::optional<Result<QByteArray>> outcome;
    std::vector<AnalysisProgress> progress;
    int resumptions = 0;
};

// Starts a run, checks that it did not complete while runProcess was on the stack, and waits.
Run runAndWait(const std::filesystem::path& executable, const QStringList& arguments)
{
    Run run;
    // runProcess receives this object as its context; it lives until runAndWait returns, which is
    // after the outcome has arrived.
    QObject context;
    runProcess(executable, arguments, &context,
               {[&](const AnalysisProgress& report) { run.progress.push_back(report); },
                [&](Result<QByteArray> outcome) {
                    ++run.resumptions;
                    run.outcome = std::move(outcome);
                }});
    // The outcome must arrive through the event loop, never synchronously inside runProcess.
    EXPECT_FALSE(run.outcome.has_value()) << "resumed before runProcess returned";
    EXPECT_TRUE(test::spinUntil([&] { return run.outcome.has_value(); }));
    // Anything still queued for this run would show up as a second resumption.
    QCoreApplication::processEvents();
    return run;
}

TEST(ProcessRunner, CollectsManySmallPiecesInOrder)
{
    const auto run = runAndWait(test::standInTool(), {"pieces", "3000"});
    ASSERT_TRUE(run.outcome && run.outcome->ok());
    QByteArray expected;
    // The expected output is the lines piece 0 to piece 2999, each ended by a newline, matched
    // byte for byte and in order.
    for (int i = 0; i < 3000; ++i) expected += "piece " + QByteArray::number(i) + "\n";
    EXPECT_EQ(run.outcome->value(), expected);
    EXPECT_EQ(run.resumptions, 1);
}

TEST(ProcessRunner, DrainsLargeStandardErrorAndReturnsOnlyStandardOutput)
{
    const auto run = runAndWait(test::standInTool(), {"flood-stderr", "50"});
    ASSERT_TRUE(run.outcome && run.outcome->ok());
    EXPECT_EQ(run.outcome->value(), QByteArray("stdout-ok"));
}

TEST(ProcessRunner, UnsuccessfulEndsBecomeToolErrors)
{
    const auto exited = runAndWait(test::standInTool(), {"exit", "3"});
    ASSERT_TRUE(exited.outcome && !exited.outcome->ok());
    EXPECT_EQ(exited.outcome->error().domain, "TessalyCLI");
    EXPECT_EQ(exited.outcome->error().code, 3);
    EXPECT_EQ(exited.outcome->error().message, "The operation couldn\u2019t be completed. (TessalyCLI error 3.)");
    EXPECT_EQ(exited.resumptions, 1);

    // A tool killed by a signal exits with status 0 as far as the bare number goes; it still failed.
    const auto crashed = runAndWait(test::standInTool(), {"crash"});
    ASSERT_TRUE(crashed.outcome && !crashed.outcome->ok());
    EXPECT_EQ(crashed.outcome->error().domain, "TessalyCLI");
    // Only a nonzero code is required, since the test does not fix the code a crash maps to.
    EXPECT_NE(crashed.outcome->error().code, 0);
}

TEST(ProcessRunner, FileThatCannotRunGivesTheLaunchError)
{
    QTemporaryDir temp;
    const auto plain = test::pathOf(temp) / "tessaly";
    // writeFile sets no execute bit, so this script cannot be launched, just like the missing
    // path; both must give a QProcess error with a message.
    test::writeFile(plain, "#!/bin/sh\necho hi\n");

    for (const auto& executable : {plain, test::pathOf(temp) / "missing"}) {
        SCOPED_TRACE(executable.string());
        const auto run = runAndWait(executable, {"analyze"});
        ASSERT_TRUE(run.outcome && !run.outcome->ok());
        EXPECT_EQ(run.outcome->error().domain, "QProcess");
        EXPECT_FALSE(run.outcome->error().message.empty());
        EXPECT_EQ(run.resumptions, 1);
    }
}

TEST(ProcessRunner, ReportsProgressLinesFromStandardError)
{
    const auto run = runAndWait(test::standInTool(), {"progress"});
    ASSERT_TRUE(run.outcome && run.outcome->ok());
    EXPECT_EQ(run.progress, (std::vector<AnalysisProgress>{
                                {0.1, "Decoding audio"}, {0.5, "Voice cleanup"}, {1.0, "Done"}}));
}

TEST(ProcessRunner, ArgumentsReachTheToolUnchanged)
{
    QTemporaryDir temp;
    const auto argsFile = test::pathOf(temp) / "args.txt";
    test::ScopedEnv env("STANDIN_ARGS_FILE", QByteArray::fromStdString(argsFile.string()));
    // Spaces, a shell substitution, quotes and a glob check that each argument reaches the tool as
    // one literal entry, with no shell expanding it.
    const QStringList arguments{"analyze", "/tmp/a b/$(touch x) \"q\".mp4", "--out", "*", "--top", "6", "--json"};
    const auto run = runAndWait(test::standInTool(), arguments);
    ASSERT_TRUE(run.outcome && run.outcome->ok());
    EXPECT_EQ(QString::fromStdString(test::readFile(argsFile)), arguments.join('\n') + '\n');
}

TEST(ProgressLineParser, ParsesSplitLinesAndIgnoresNoise)
{
    ProgressLineParser parser;
    // A partial line is held back: progress 0. is completed by the next feed.
    EXPECT_TRUE(parser.feed("noise\nprogress 0.").empty());
    // CRLF endings are accepted, and a value of 2 comes out as 1.0.
    EXPECT_EQ(parser.feed("25 Decoding audio\r\nprogress 2 over\n"),
              (std::vector<AnalysisProgress>{{0.25, "Decoding audio"}, {1.0, "over"}}));
    // Rejected: a value that is not a number, two spaces after the keyword, and a different
    // leading word.
    EXPECT_TRUE(parser.feed("progress x bad\nprogress  0.3 bad\nprogresses 0.3 bad\n").empty());
    // The keyword in the middle of a long line gives nothing; it must start the line.
    EXPECT_TRUE(parser.feed(std::string(10000, 'p') + " progress 0.4 inside a long line\n").empty());
    EXPECT_EQ(parser.feed("progress 0.6\n"), (std::vector<AnalysisProgress>{{0.6, ""}}));
    // Every fed line ended with a newline, so nothing is left for finish to report.
    EXPECT_FALSE(parser.finish().has_value());
}

} // namespace
} // namespace orvane
