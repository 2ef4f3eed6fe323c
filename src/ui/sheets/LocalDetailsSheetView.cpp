#include "LocalDetailsSheetView.h"

#include "DetailsFiguresBox.h"
#include "SheetParts.h"
#include "StudioButton.h"
#include "StudioViewModel.h"

#include <QBoxLayout>
#include <QLabel>

namespace orvane {

LocalDetailsSheetView::LocalDetailsSheetView(StudioViewModel& viewModel, QWidget* parent) : QDialog(parent)
{
    QBoxLayout* column = setUpSheet(*this, QStringLiteral("Local Processing Details"));

    auto* header = new QHBoxLayout;
    header->addWidget(makeSheetLabel(QStringLiteral("Local Processing Details"), 16, QFont::DemiBold,
                                     StudioTheme::textPrimary, this));
    header->addStretch(1);
    done_ = new StudioButton(QStringLiteral("Done"), prominentSheetButtonStyle(), this);
    header->addWidget(done_);
    column->addLayout(header);

    column->addWidget(makeSheetParagraph(QStringLiteral("Every step runs directly on this computer. Zero video, audio, or "
                                                        "transcript bytes leave this machine."),
                                         12.5, StudioTheme::textSecondary, this));
    column->addWidget(new DetailsFiguresBox(viewModel, this));

    // The last analysis tool failure in the tool's own words, while the status line reports it.
    auto* toolError = makeSheetParagraph(QString(), 12, StudioTheme::textSecondary, this);
    toolError->setObjectName(QStringLiteral("toolErrorLine"));
    toolError->setTextInteractionFlags(Qt::TextSelectableByMouse);
    const auto showToolError = [toolError, &viewModel] {
        toolError->setText(QStringLiteral("Analysis tool: ") + viewModel.statusDetail());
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
        framing->setText(lines.join(QLatin1Char('\n')));
        framing->setVisible(!lines.isEmpty());
    };
    showFraming();
    connect(&viewModel, &StudioViewModel::projectChanged, this, showFraming);
    column->addWidget(framing);

    connect(done_, &StudioButton::clicked, this, &QDialog::accept);
}

} // namespace orvane
