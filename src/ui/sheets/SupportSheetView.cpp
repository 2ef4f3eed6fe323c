/*
 * Builds the support note dialog. Send is enabled only while the note holds non-whitespace text.
 * Sending passes the raw note to the view model, which returns the log file on success. The sheet
 * then records the file name and whether a mail program opened, clears the note and shows a
 * confirmation line. refresh derives the button state and the confirmation from that state, and
 * runs on every text change and after sending.
 */
#include "SupportSheetView.h"

#include "MailLink.h"
#include "NoteEditor.h"
#include "SheetParts.h"
#include "StudioButton.h"
#include "StudioViewModel.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>

namespace orvane {

SupportSheetView::SupportSheetView(StudioViewModel& viewModel, QWidget* parent)
    : QDialog(parent), viewModel_(viewModel)
{
    QBoxLayout* column = setUpSheet(*this, QStringLiteral("Orvane Feedback & Support"));

    auto* header = new QHBoxLayout;
    header->addWidget(makeSheetLabel(QStringLiteral("Orvane Feedback & Support"), 16, QFont::DemiBold,
                                     StudioTheme::textPrimary, this));
    header->addStretch(1);
    close_ = new StudioButton(QStringLiteral("Close"), defaultSheetButtonStyle(), this);
    header->addWidget(close_);
    column->addLayout(header);

    column->addWidget(makeSheetParagraph(
        QStringLiteral("All video, audio, and transcripts stay on this computer. Send a feature request or bug note "
                       "directly to %1.")
            .arg(QString::fromLatin1(kSupportAddress)),
        12.5, StudioTheme::textSecondary, this));

    editor_ = new NoteEditor(this);
    column->addWidget(editor_);

    auto* bottom = new QHBoxLayout;
    // Starts empty; refresh fills and shows it only once a note was logged.
    confirmation_ = makeSheetLabel(QString(), 11.5, QFont::Normal, StudioTheme::sageWave, this);
    bottom->addWidget(confirmation_);
    bottom->addStretch(1);
    send_ = new StudioButton(QStringLiteral("Send Note"), prominentSheetButtonStyle(), this);
    bottom->addWidget(send_);
    column->addLayout(bottom);

    connect(close_, &StudioButton::clicked, this, &QDialog::reject);
    connect(send_, &StudioButton::clicked, this, &SupportSheetView::sendNote);
    // Clearing the note after a send also fires textChanged, so refresh runs then too.
    connect(&noteEdit(), &QPlainTextEdit::textChanged, this, &SupportSheetView::refresh);
    // Initial state: Send disabled because the note is empty, and the confirmation hidden.
    refresh();
    // Focus starts in the note so typing can begin at once.
    noteEdit().setFocus();
}

QPlainTextEdit& SupportSheetView::noteEdit()
{
    return editor_->textEdit();
}

QString SupportSheetView::confirmationText() const
{
    // Empty until a note has been logged.
    if (!savedLogPath_)
        return {};
    if (mailOpened_)
        return QStringLiteral("Saved to %1 & opened Mail").arg(*savedLogPath_);
    return QStringLiteral("Saved to %1 \u00B7 no mail program found, write to %2")
        .arg(*savedLogPath_, QString::fromLatin1(kSupportAddress));
}

void SupportSheetView::refresh()
{
    // A note of only spaces or newlines counts as empty.
    send_->setEnabled(!noteEdit().toPlainText().trimmed().isEmpty());
    confirmation_->setText(confirmationText());
    confirmation_->setVisible(savedLogPath_.has_value());
}

void SupportSheetView::sendNote()
{
    // The note goes as written; the view model trims it for the log and the mail.
    const auto logFile = viewModel_.submitSupportNote(noteEdit().toPlainText());
    // When nothing was logged, the note is kept and the state is unchanged, so it can be sent
    // again.
    if (!logFile)
        return;
    // Only the file name is shown, not its directory.
    savedLogPath_ = QString::fromStdString(logFile->filename().string());
    // mailOpened_ is set before the note is cleared so the refresh fired by clearing already shows
    // the right wording.
    mailOpened_ = viewModel_.supportMailOpened();
    noteEdit().clear();
    refresh();
}

} // namespace orvane
