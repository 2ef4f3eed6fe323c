/*
 * Tests three things: how detail rows format benchmark figures, when the support sheet's send
 * button is enabled and what a send produces, and how the sheet presenter builds and removes
 * sheets as the view model's show flags change. Each test makes its own UiStudio, so the fake URL
 * opener and the temporary data folder are never shared between tests.
 */
#include "DetailRows.h"
#include "StudioButton.h"
#include "StudioSheetPresenter.h"
#include "SupportSheetView.h"
#include "Ui2TestSupport.h"

#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace orvane {
namespace {

TEST(DetailRows, FiguresAreFormattedForReading)
{
    // The values check rounding to one decimal: 11.84 shows as +11.8, -62.04 as -62.0 and 80 as
    // 80.0, while frames per second round to a whole number, so 239.6 shows as 240.
    LocalBenchmarkMetrics metrics;
    metrics.cloudBytesUploaded = 0;
    metrics.projected2HrAsrSeconds = 33.2;
    metrics.asrRTFx = 216.6;
    metrics.sortformerChunkMs = 80;
    metrics.dfn3SnrGainDb = 11.84;
    metrics.noiseFloorAfterDb = -62.04;
    metrics.videoToolboxFps = 239.6;
    const auto rows = detailRows(metrics);
    const char* const expected[][2] = {
        {"Cloud Data Uploaded", "0 Bytes"},
        {"2-Hour Episode Transcription", "33.2 sec (216.6\u00D7 real-time)"},
        {"Multi-Cam Speaker Switching", "80.0 ms window"},
        {"Studio Voice Cleanup", "+11.8 dB clarity (-62.0 dB floor)"},
        {"Vertical Export Throughput", "240 fps hardware"},
    };
    // The loop runs over the rows detailRows returns, and each row is matched by position against
    // the five expected pairs.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].title.toStdString(), expected[i][0]);
        EXPECT_EQ(rows[i].value.toStdString(), expected[i][1]);
    }
    // 9,007,199,254,740,993 is 2^53 + 1, the first integer a double cannot hold, so the expected
    // text matches only if the byte count is turned into text without passing through a double.
    metrics.cloudBytesUploaded = 9'007'199'254'740'993;
    EXPECT_EQ(detailRows(metrics)[0].value, QStringLiteral("9007199254740993 Bytes"));
}

TEST(SupportSheet, SendNoteNeedsTextAndConfirmsTheLogFile)
{
    test::UiStudio studio;
    SupportSheetView sheet(studio.model);
    QPlainTextEdit& note = sheet.noteEdit();
    EXPECT_FALSE(sheet.sendButton().isEnabled());
    EXPECT_TRUE(sheet.confirmationText().isEmpty());

    // Spaces, tabs and newlines alone must count as an empty note.
    note.setPlainText(QStringLiteral("  \n\t \n "));
    EXPECT_FALSE(sheet.sendButton().isEnabled());
    note.setPlainText(QStringLiteral("  Captions lag on split view\n"));
    EXPECT_TRUE(sheet.sendButton().isEnabled());

    sheet.show();
    QTest::mouseClick(&sheet.sendButton(), Qt::LeftButton);
    // After a send, the note is cleared and the button is disabled again, because the empty note
    // no longer meets the text rule.
    EXPECT_EQ(sheet.confirmationText(), QStringLiteral("Saved to support-notes.log & opened Mail"));
    EXPECT_TRUE(note.toPlainText().isEmpty());
    EXPECT_FALSE(sheet.sendButton().isEnabled());
    ASSERT_EQ(studio.fakes.urlOpener->opened.size(), 1u);
    // The mail link's body is the note trimmed and percent-encoded, so "  Captions lag on split
    // view\n" ends the URL as body=Captions%20lag%20on%20split%20view.
    EXPECT_TRUE(studio.fakes.urlOpener->opened[0].toEncoded().endsWith("body=Captions%20lag%20on%20split%20view"));

    // Disabled means disabled: a click on it sends nothing.
    QTest::mouseClick(&sheet.sendButton(), Qt::LeftButton);
    // The count is still one, so the second click opened no mail.
    EXPECT_EQ(studio.fakes.urlOpener->opened.size(), 1u);
}

TEST(SheetPresenter, EachOpeningBuildsAFreshSheetAndDismissalClearsTheFlag)
{
    test::UiStudio studio;
    QWidget window;
    StudioSheetPresenter& presenter = installStudioSheets(window, studio.model);

    // Setting the flag alone must make the presenter create and show a support sheet.
    studio.model.setShowSupportSheet(true);
    auto* first = qobject_cast<SupportSheetView*>(presenter.supportSheet());
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isVisible());
    first->noteEdit().setPlainText(QStringLiteral("draft"));
    first->closeButton().click();
    EXPECT_FALSE(studio.model.showSupportSheet());
    // Delivers pending DeferredDelete events so that a sheet scheduled for deletion is destroyed
    // before the presenter is asked again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(presenter.supportSheet(), nullptr);

    studio.model.setShowSupportSheet(true);
    auto* second = qobject_cast<SupportSheetView*>(presenter.supportSheet());
    ASSERT_NE(second, nullptr);
    // The first sheet held "draft", so an empty note here shows that a new sheet was built rather
    // than the old one reused.
    EXPECT_TRUE(second->noteEdit().toPlainText().isEmpty());

    // Clearing the flag from elsewhere closes the sheet.
    studio.model.setShowSupportSheet(false);
    EXPECT_FALSE(second->isVisible());

    studio.model.setShowDetailsSheet(true);
    ASSERT_NE(presenter.detailsSheet(), nullptr);
    // Escape on the details sheet must clear its flag, just as the close button did for the
    // support sheet.
    QTest::keyClick(presenter.detailsSheet(), Qt::Key_Escape);
    EXPECT_FALSE(studio.model.showDetailsSheet());
}

} // namespace
} // namespace orvane
