#include "LocalDetailsSheetView.h"

#include "DetailsFiguresBox.h"
#include "SheetParts.h"
#include "StudioButton.h"

#include <QBoxLayout>
#include <QLabel>

namespace orvane {

// Lays out the details dialog: a header row with the title, then a stretch that pushes the Done
// button to the right, then an explanatory paragraph and the five figures box. Done closes the
// dialog by accepting it.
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
    // The box holds a reference to the view model and reads the metrics each time it paints, so
    // this sheet never has to refresh it.
    column->addWidget(new DetailsFiguresBox(viewModel, this));

    connect(done_, &StudioButton::clicked, this, &QDialog::accept);
}

} // namespace orvane
