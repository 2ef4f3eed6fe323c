/*
 * Edits the project's caption look through combo boxes for style, size and place, a font picker,
 * and two colour buttons that open a colour dialog. Each change reads the view model's whole look,
 * changes one part and writes the look back. The view model's captionLookChanged signal then
 * drives syncFromViewModel, which puts every control back in step, including after the control's
 * own edits. A further button asks the view model to keep the current look as the default.
 */
#include "CaptionLookControl.h"

#include "CaptionLook.h"
#include "StudioViewModel.h"

#include <QColorDialog>
#include <QComboBox>
#include <QFontComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>

namespace orvane {
namespace {

// The alpha channel is dropped: caption colours only carry red, green and blue.
QColor qColor(CaptionColor color) { return QColor(color.red, color.green, color.blue); }

CaptionColor captionColor(const QColor& color)
{
    // QColor channels are 0–255, so narrowing them to bytes loses nothing.
    return CaptionColor{static_cast<std::uint8_t>(color.red()), static_cast<std::uint8_t>(color.green()),
                        static_cast<std::uint8_t>(color.blue())};
}

// The button's text shows the hex value, and its 14 px left border is painted in that same colour
// as a swatch.
void showSwatch(QPushButton& button, CaptionColor color)
{
    const QString hex = QString::fromStdString(captionColorHex(color));
    button.setText(hex);
    button.setStyleSheet(QStringLiteral("QPushButton { border-left: 14px solid %1; padding-left: 6px; }").arg(hex));
}

} // namespace

CaptionLookControl::CaptionLookControl(StudioViewModel& viewModel, QWidget* parent)
    : QWidget(parent)
    , viewModel_(viewModel)
    , style_(new QComboBox(this))
    , font_(new QFontComboBox(this))
    , textColor_(new QPushButton(this))
    , highlightColor_(new QPushButton(this))
    , size_(new QComboBox(this))
    , place_(new QComboBox(this))
    , makeDefault_(new QPushButton(QStringLiteral("Make Default"), this))
{
    // Each item's data is a short name. These names are what applyCaptionChoice receives and what
    // syncFromViewModel looks up with the name functions, so they must match those names.
    for (const CaptionStyle style : kCaptionStyles)
        style_->addItem(QString::fromUtf8(captionStyleTitle(style)), QString::fromUtf8(captionStyleName(style)));
    size_->addItem(QStringLiteral("Small"), QStringLiteral("s"));
    size_->addItem(QStringLiteral("Medium"), QStringLiteral("m"));
    size_->addItem(QStringLiteral("Large"), QStringLiteral("l"));
    place_->addItem(QStringLiteral("Lower Third"), QStringLiteral("lower"));
    place_->addItem(QStringLiteral("Middle Third"), QStringLiteral("middle"));
    place_->addItem(QStringLiteral("Upper Third"), QStringLiteral("upper"));
    font_->setEditable(false);
    makeDefault_->setToolTip(QStringLiteral("New projects start with this caption look"));

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(6);
    int row = 0;
    // Puts a label in column 0 and its control in column 1 on the next free row, then advances the
    // shared row counter.
    const auto addRow = [&](const QString& label, QWidget* control) {
        grid->addWidget(new QLabel(label, this), row, 0);
        grid->addWidget(control, row++, 1);
    };
    addRow(QStringLiteral("Style"), style_);
    addRow(QStringLiteral("Font"), font_);
    addRow(QStringLiteral("Text"), textColor_);
    addRow(QStringLiteral("Highlight"), highlightColor_);
    addRow(QStringLiteral("Size"), size_);
    addRow(QStringLiteral("Place"), place_);
    grid->addWidget(makeDefault_, row, 1);
    grid->setColumnStretch(1, 1);

    // Each control changes its own part of the look and keeps the rest.
    const auto choose = [this](const char* what, QComboBox* box) {
        // activated fires only on a user's choice, not on setCurrentIndex, so syncFromViewModel
        // can set the combo boxes without a signal loop. The `what` string tells
        // applyCaptionChoice which part of the look to change.
        connect(box, &QComboBox::activated, this, [this, what, box] {
            CaptionLook look = viewModel_.captionLook();
            applyCaptionChoice(look, what, box->currentData().toString().toStdString());
            viewModel_.setCaptionLook(look);
        });
    };
    choose("style", style_);
    choose("size", size_);
    choose("place", place_);
    connect(font_, &QFontComboBox::currentFontChanged, this, [this](const QFont& font) {
        CaptionLook look = viewModel_.captionLook();
        look.fontFamily = font.family().toStdString();
        viewModel_.setCaptionLook(look);
    });
    connect(textColor_, &QPushButton::clicked, this, [this] { chooseColor(false); });
    connect(highlightColor_, &QPushButton::clicked, this, [this] { chooseColor(true); });
    connect(makeDefault_, &QPushButton::clicked, &viewModel_, &StudioViewModel::makeCaptionLookDefault);
    // Every change, whether made here or elsewhere, comes back through this signal and refreshes
    // all controls.
    connect(&viewModel_, &StudioViewModel::captionLookChanged, this, &CaptionLookControl::syncFromViewModel);
    syncFromViewModel();
}

void CaptionLookControl::syncFromViewModel()
{
    const CaptionLook& look = viewModel_.captionLook();
    // currentFontChanged also fires on programmatic changes, unlike activated, so only the font
    // box needs its signals blocked while it is set from the model.
    const QSignalBlocker blockFont(font_);
    // If a name isn't found, findData returns -1, and the box is left with no selection.
    style_->setCurrentIndex(style_->findData(QString::fromUtf8(captionStyleName(look.style))));
    size_->setCurrentIndex(size_->findData(QString::fromUtf8(captionSizeName(look.size))));
    place_->setCurrentIndex(place_->findData(QString::fromUtf8(captionPlaceName(look.place))));
    font_->setCurrentFont(QFont(QString::fromStdString(look.fontFamily)));
    showSwatch(*textColor_, look.text);
    showSwatch(*highlightColor_, look.highlight);
}

void CaptionLookControl::chooseColor(bool highlight)
{
    CaptionLook look = viewModel_.captionLook();
    CaptionColor& color = highlight ? look.highlight : look.text;
    const QColor chosen = QColorDialog::getColor(qColor(color), this,
                                                 highlight ? QStringLiteral("Highlight Colour") : QStringLiteral("Caption Colour"));
    // A cancelled dialog returns an invalid colour, so the look is left unchanged.
    if (!chosen.isValid()) return;
    color = captionColor(chosen);
    viewModel_.setCaptionLook(look);
}

} // namespace orvane
