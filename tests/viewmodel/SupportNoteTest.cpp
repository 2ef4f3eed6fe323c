/*
 * Checks that submitting a support note trims it, appends one timestamped entry to a log under the
 * data folder, and opens a mail link that carries the trimmed note. Blank notes do nothing at all.
 * When the log cannot be written, no path comes back, but the mail link is still opened. The
 * fixture points XDG_DATA_HOME at its own temporary folder before the view model is built.
 * logWithoutTimes masks the timestamps so that whole logs can be compared exactly.
 */
#include "PipelineFakes.h"
#include "PipelineTestSupport.h"
#include "StudioViewModel.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QRegularExpression>
#include <QUrlQuery>

namespace orvane {
namespace {

namespace fs = std::filesystem;

// Notes go to a data folder of the test's own (XDG_DATA_HOME).
class SupportNoteTest : public ::testing::Test {
protected:
    fs::path dataHome() const { return test::pathOf(temp) / "data"; }
    fs::path logFile() const { return dataHome() / "Orvane" / "support-notes.log"; }

    // The log with every timestamp replaced by "<t>", after checking its form and that it is now.
    std::string logWithoutTimes() const
    {
        const QString text = QString::fromStdString(test::readFile(logFile()));
        // Matches a UTC stamp such as "[2024-01-02T03:04:05Z] " together with its trailing space,
        // and captures only the part inside the brackets for parsing.
        static const QRegularExpression stamp(R"(\[(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ)\] )");
        for (auto it = stamp.globalMatch(text); it.hasNext();) {
            const auto when = QDateTime::fromString(it.next().captured(1), Qt::ISODate);
            // Allows ten minutes either way, so a slow run does not fail while a stale or wrong
            // clock source still would.
            EXPECT_LE(std::abs(when.secsTo(QDateTime::currentDateTimeUtc())), 600);
        }
        // Copies the text first because replace works in place and text is const.
        return QString(text).replace(stamp, "[<t>] ").toStdString();
    }

    QTemporaryDir temp;
    // This repeats the dataHome() path, so the view model built below already sees the test's
    // folder. Member order matters: temp exists before this line, and destruction runs in reverse,
    // so the view model goes first, then the variable is restored, then the folder is removed.
    test::ScopedEnv xdg{"XDG_DATA_HOME", QByteArray::fromStdString((test::pathOf(temp) / "data").string())};
    test::PipelineServices fakes;
    StudioViewModel viewModel{fakes.services()};
};

TEST_F(SupportNoteTest, BlankNoteTouchesNothing)
{
    // Whitespace including CR and LF counts as blank, the same as an empty string.
    EXPECT_FALSE(viewModel.submitSupportNote(" \n\t \r\n ").has_value());
    EXPECT_FALSE(viewModel.submitSupportNote("").has_value());
    // A blank note must not even create the data folder.
    EXPECT_FALSE(fs::exists(dataHome()));
    EXPECT_TRUE(fakes.urlOpener->opened.empty());
}

TEST_F(SupportNoteTest, TrimmedNotesAreAppendedInOrderAndMailed)
{
    EXPECT_EQ(viewModel.submitSupportNote("  Audio drifts after export \n"), logFile());
    // Only the ends are trimmed: the inner indentation stays, and the trailing blank lines go.
    // Continuation lines get no timestamp of their own.
    EXPECT_EQ(viewModel.submitSupportNote("Line one\n  indented line two\n\n"), logFile());

    EXPECT_EQ(logWithoutTimes(), "[<t>] Audio drifts after export\n[<t>] Line one\n  indented line two\n");
    ASSERT_EQ(fakes.urlOpener->opened.size(), 2u);
    // Spaces become %20 rather than +, and the newline inside the note becomes %0A in the body.
    EXPECT_EQ(fakes.urlOpener->opened[0].toEncoded(),
              "mailto:support@orvane.app?subject=Orvane%20Mac%20Support%20Note&body=Audio%20drifts%20after%20export");
    EXPECT_EQ(fakes.urlOpener->opened[1].toEncoded(),
              "mailto:support@orvane.app?subject=Orvane%20Mac%20Support%20Note"
              "&body=Line%20one%0A%20%20indented%20line%20two");
}

TEST_F(SupportNoteTest, NonAsciiAndQueryCharactersSurviveTheMailLink)
{
    // Contains &, =, ?, #, + and %, which would split or corrupt the query if left unescaped.
    const QString note = QString::fromUtf8("Grüße aus Köln — 音声 & subject=x ?#+ 100%");
    ASSERT_TRUE(viewModel.submitSupportNote(note).has_value());

    ASSERT_EQ(fakes.urlOpener->opened.size(), 1u);
    const QUrl& link = fakes.urlOpener->opened[0];
    EXPECT_EQ(link.scheme(), "mailto");
    EXPECT_EQ(link.path(), "support@orvane.app");
    const QUrlQuery query(link);
    // A fully decoded round trip that yields exactly two items shows that the note's "&" and
    // "subject=" stayed inside the body.
    EXPECT_EQ(query.queryItems(QUrl::FullyDecoded),
              (QList<QPair<QString, QString>>{{"subject", "Orvane Mac Support Note"}, {"body", note}}));
    EXPECT_EQ(logWithoutTimes(), "[<t>] " + note.toStdString() + "\n");
}

TEST_F(SupportNoteTest, UnwritableLogIsNotConfirmed)
{
    // A data home that is a file: the folder cannot be made, whatever the user's rights.
    test::writeFile(dataHome(), "in the way");
    EXPECT_FALSE(viewModel.submitSupportNote("Please call back").has_value());

    // A log that exists but is not a file.
    fs::remove(dataHome());
    // Puts a directory where the log file should be.
    fs::create_directories(logFile());
    EXPECT_FALSE(viewModel.submitSupportNote("Please call back").has_value());
    // The failed write must leave the directory as it is, not replace it.
    EXPECT_TRUE(fs::is_directory(logFile()));

    // The mail program still gets the note each time.
    EXPECT_EQ(fakes.urlOpener->opened.size(), 2u);
}

} // namespace
} // namespace orvane
