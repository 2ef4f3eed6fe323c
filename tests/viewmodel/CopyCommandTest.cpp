/*
 * Checks that shellQuote puts ordinary paths in double quotes and switches to single quotes when a
 * path holds a character a shell would still expand or end inside double quotes. It also checks
 * that a real /bin/sh reads every quoted path back as one unchanged word, without running anything
 * embedded in it. Finally, copyCLICommand must put the analyze command for the project's current
 * source on the fake clipboard and repeat it in the status message.
 */
#include "PipelineFakes.h"
#include "ShellQuote.h"
#include "StudioViewModel.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace orvane {
namespace {

TEST(ShellQuote, OrdinaryPathsKeepDoubleQuotes)
{
    // One main file with no angles or sounds gives the plain command, which always ends with --top
    // 10 --json.
    EXPECT_EQ(analysisCommandText({"/path/to/podcast-4k.mp4", {}, {}}), "tessaly analyze \"/path/to/podcast-4k.mp4\" --top 10 --json");
    // Spaces and an apostrophe are inert inside double quotes, so they don't force single quoting.
    EXPECT_EQ(shellQuote("/Users/me/My Show/ep 1's cut.mov"), "\"/Users/me/My Show/ep 1's cut.mov\"");
    EXPECT_EQ(shellQuote("/v/Grüße & co; (take 2).mp4"), "\"/v/Grüße & co; (take 2).mp4\"");
}

TEST(ShellQuote, DangerousPathsAreSingleQuoted)
{
    // Each path holds a double quote, $, backtick, backslash or !. The last case shows an embedded
    // single quote written as '\'', which closes the quote, adds an escaped quote and reopens it.
    const std::pair<const char*, const char*> cases[] = {
        {"/v/a\"; rm -rf ~; \".mp4", "'/v/a\"; rm -rf ~; \".mp4'"},
        {"/v/$(reboot).mp4", "'/v/$(reboot).mp4'"},
        {"/v/`id`.mp4", "'/v/`id`.mp4'"},
        {"/v/back\\slash.mp4", "'/v/back\\slash.mp4'"},
        {"/v/wow!!.mp4", "'/v/wow!!.mp4'"},
        {"/v/it's $HOME.mp4", "'/v/it'\\''s $HOME.mp4'"},
    };
    for (const auto& [path, quoted] : cases) EXPECT_EQ(shellQuote(path), quoted) << path;
}

// What counts is what a shell makes of the text: the path must come back as one unchanged word.
TEST(ShellQuote, ShellReadsBackTheExactPath)
{
    QTemporaryDir temp;
    // Any command substitution that escaped its quoting would create this file, and the check
    // after the loop requires it to be absent.
    const std::string marker = temp.path().toStdString() + "/ran";
    const std::string paths[] = {
        "/v/a\"; touch " + marker + "; \".mp4", "/v/$(touch " + marker + ").mp4", "/v/`touch " + marker + "`.mp4",
        "/v/\\\"$HOME\\\\.mp4", "/v/it's 'quoted' \"$x\".mp4", "/v/plain name.mp4", "/v/line\nbreak.mp4",
    };
    for (const auto& path : paths) {
        QProcess shell;
        // printf %s prints its argument with no added newline, so the output compares byte for
        // byte, including the path with a line break.
        shell.start("/bin/sh", {"-c", QString::fromStdString("printf %s " + shellQuote(path))});
        ASSERT_TRUE(shell.waitForFinished(10000));
        EXPECT_EQ(shell.readAllStandardOutput().toStdString(), path);
    }
    EXPECT_FALSE(QFile::exists(QString::fromStdString(marker)));
}

TEST(CopyCLICommand, PutsTheCommandForTheCurrentSourceOnTheClipboard)
{
    test::PipelineServices fakes;
    StudioViewModel viewModel(fakes.services());
    // With no source set, the command still names /path/to/podcast-4k.mp4.
    const std::pair<std::optional<std::string>, std::string> cases[] = {
        {std::nullopt, "tessaly analyze \"/path/to/podcast-4k.mp4\" --top 10 --json"},
        {"/Users/me/My Show/ep 48.mov", "tessaly analyze \"/Users/me/My Show/ep 48.mov\" --top 10 --json"},
        {"/v/\"$(rm -rf ~)\".mov", "tessaly analyze '/v/\"$(rm -rf ~)\".mov' --top 10 --json"},
    };
    for (const auto& [source, command] : cases) {
        // Only sourceURL changes, and the project is set back before copying, so the command
        // follows the latest setProject.
        auto project = viewModel.project();
        project.sourceURL = source ? std::optional<std::filesystem::path>(*source) : std::nullopt;
        viewModel.setProject(project);
        viewModel.copyCLICommand();
        EXPECT_EQ(fakes.clipboard->text.toStdString(), command);
        EXPECT_EQ(viewModel.statusMessage(), "Copied CLI command: " + QString::fromStdString(command));
    }
}

} // namespace
} // namespace orvane
