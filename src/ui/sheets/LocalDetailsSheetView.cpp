/*
 * Builds the local details dialog. It has a header with a Done button, the on-device paragraph,
 * the figures box and three status lines. Each status line is kept current by a lambda that is run
 * once at build time and then connected to a view model signal, so it shows the right text before
 * the first signal arrives. The lambdas capture the label pointer and a reference to the view
 * model, and `this` is the connection context, so the connections end with the sheet but the view
 * model must outlive it.
 */
#include "LocalDetailsSheetView.h"

#include "ByteSize.h"
#include "DetailsFiguresBox.h"
#include "SheetParts.h"
#include "StudioButton.h"
#include "StudioViewModel.h"

#include <QBoxLayout>
#include <QLabel>

namespace orvane {

LocalDetailsSheetView::LocalDetailsSheetView(StudioViewModel& viewModel, QWidget* parent) : QDialog(parent)
{
    // setUpSheet sets the title and window modality and returns the padded fixed-size column
    // everything is added to.
    QBoxLayout* column = setUpSheet(*this, QStringLiteral("Local Processing Details"));

    auto* header = new QHBoxLayout;
    header->addWidget(makeSheetLabel(QStringLiteral("Local Processing Details"), 16, QFont::DemiBold,
                                     StudioTheme::textPrimary, this));
    header->addStretch(1);
    // done_ is kept so doneButton can hand it out.
    done_ = new StudioButton(QStringLiteral("Done"), prominentSheetButtonStyle(), this);
    header->addWidget(done_);
    column->addLayout(header);

    column->addWidget(makeSheetParagraph(QStringLiteral("Every step runs directly on this computer. Zero video, audio, or "
                                                        "transcript bytes leave this machine."),
                                         12.5, StudioTheme::textSecondary, this));
    column->addWidget(new DetailsFiguresBox(viewModel, this));

    // What the kept analyses take on disk, and a way to take it back; the open project's stays.
    auto* cacheRow = new QHBoxLayout;
    auto* cacheUse = makeSheetParagraph(QString(), 12, StudioTheme::textSecondary, this);
    cacheUse->setObjectName(QStringLiteral("analysisCacheUse"));
    // Both sizes are formatted by byteSizeText, so the line reads like "Analysis cache: <used> of
    // <limit>".
    const auto showCacheUse = [cacheUse, &viewModel] {
        cacheUse->setText(QStringLiteral("Analysis cache: %1 of %2")
                              .arg(QString::fromStdString(byteSizeText(viewModel.analysisCacheUse())),
                                   QString::fromStdString(byteSizeText(viewModel.analysisCacheLimit()))));
    };
    // Run once now, because analysisCacheChanged may not fire while the sheet is open.
    showCacheUse();
    connect(&viewModel, &StudioViewModel::analysisCacheChanged, this, showCacheUse);
    cacheRow->addWidget(cacheUse, 1);
    clearCache_ = new StudioButton(QStringLiteral("Clear cache"), defaultSheetButtonStyle(), this);
    clearCache_->setToolTip(QStringLiteral("Remove the analyses of other recordings; the open project's is kept"));
    // The button calls the view model directly; the usage line updates only through
    // analysisCacheChanged.
    connect(clearCache_, &StudioButton::clicked, &viewModel, &StudioViewModel::clearAnalysisCache);
    cacheRow->addWidget(clearCache_);
    column->addLayout(cacheRow);

    // The last analysis tool failure in the tool's own words, while the status line reports it.
    auto* toolError = makeSheetParagraph(QString(), 12, StudioTheme::textSecondary, this);
    toolError->setObjectName(QStringLiteral("toolErrorLine"));
    // Selectable so the tool's error text can be copied.
    toolError->setTextInteractionFlags(Qt::TextSelectableByMouse);
    const auto showToolError = [toolError, &viewModel] {
        toolError->setText(QStringLiteral("Analysis tool: ") + viewModel.statusDetail());
        // Hidden while the detail is empty, so the "Analysis tool: " prefix never appears on its
        // own.
        toolError->setVisible(!viewModel.statusDetail().isEmpty());
    };
    showToolError();
    connect(&viewModel, &StudioViewModel::statusDetailChanged, this, showToolError);
    column->addWidget(toolError);

    // Whether crops aim at the people the analysis found or, where it found none, by seat.
    auto* framing = makeSheetParagraph(QString(), 12, StudioTheme::textSecondary, this);
    framing->setObjectName(QStringLiteral("framingNoteLine"));
    const auto showFraming = [framing, &viewModel] {
        QStringList lines;
        for (const std::string& note : faceFramingNotes(viewModel.project().faces))
            lines << QString::fromStdString(note);
        // Several framing notes appear one per line; with none the line is hidden.
        framing->setText(lines.join(QLatin1Char('\n')));
        framing->setVisible(!lines.isEmpty());
    };
    showFraming();
    connect(&viewModel, &StudioViewModel::projectChanged, this, showFraming);
    column->addWidget(framing);

    // How many voices the mixed track was heard to hold, and whether that may be wrong.
    auto* voices = makeSheetParagraph(QString(), 12, StudioTheme::textSecondary, this);
    voices->setObjectName(QStringLiteral("voiceSeparationLine"));
    const auto showVoices = [voices, &viewModel] {
        // An absent note hides the line and clears its text.
        const auto note = voiceSeparationNote(viewModel.project().voiceSeparation);
        voices->setText(note ? QString::fromStdString(*note) : QString());
        voices->setVisible(note.has_value());
    };
    showVoices();
    // Framing and voice notes both read the project, so both are refreshed on projectChanged.
    connect(&viewModel, &StudioViewModel::projectChanged, this, showVoices);
    column->addWidget(voices);

    // accept finishes the dialog, and the presenter's finished handler then clears the view
    // model's flag.
    connect(done_, &StudioButton::clicked, this, &QDialog::accept);
}

} // namespace orvane
