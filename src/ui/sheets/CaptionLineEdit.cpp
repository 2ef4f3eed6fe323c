/*
 * Shows one caption phrase as editable text. Delete or Backspace over a selection toggles per-word
 * cut flags instead of removing characters, and cut words are painted dimmed and struck through.
 * wordSpans ties the current text to word positions, using either the phrase as given or its
 * corrected form. selectedWords, toggleSelectedWords, wordExtent and paintEvent all build on
 * wordSpans, so once the edited text stops matching word for word, no word can be cut and no marks
 * are drawn. cut_ keeps one flag per phrase word and is read and written by the key handler, the
 * context menu and the painter alike.
 */
#include "CaptionLineEdit.h"

#include "StudioColors.h"
#include "StudioTheme.h"

#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>
#include <memory>

namespace orvane {
namespace {

// QLineEdit draws its text this far inside the contents rectangle.
constexpr double kTextInset = 2;
// How much of the panel covers a cut word, dimming it.
constexpr double kCutVeil = 0.6;
// Thickness in pixels of the strike line drawn through a cut word.
constexpr double kStrikeWidth = 1.25;

} // namespace

CaptionLineEdit::CaptionLineEdit(std::vector<CaptionWord> phrase, std::vector<bool> cut, QWidget* parent)
    : QLineEdit(QString::fromStdString(joinedCaptionText(phrase)), parent), phrase_(std::move(phrase)), cut_(std::move(cut))
{
    // A shorter flag vector is padded with false and a longer one truncated, so cut_ always holds
    // exactly one flag per word and span indices can index it directly.
    cut_.resize(phrase_.size(), false);
}

std::optional<std::vector<std::pair<int, int>>> CaptionLineEdit::wordSpans() const
{
    const std::string line = text().toStdString();
    std::optional<std::vector<CaptionWord>> words;
    // The corrected phrase is used only when its joined text equals the line exactly; any other
    // edit leaves words empty and the spans absent.
    if (line == joinedCaptionText(phrase_)) {
        words = phrase_;
    } else if (auto corrected = correctedPhrase(phrase_, line); corrected && joinedCaptionText(*corrected) == line) {
        words = std::move(corrected);
    }
    if (!words) return std::nullopt;
    std::vector<std::pair<int, int>> spans;
    int at = 0;
    for (const CaptionWord& word : *words) {
        // Length is counted in QString UTF-16 units because selectionStart and horizontalAdvance
        // work in QString positions, whereas std::string counts bytes; "café" is 5 bytes but 4
        // units.
        const int length = static_cast<int>(QString::fromStdString(word.text).size());
        spans.emplace_back(at, length);
        // One character is assumed between words, so "hi there" gives spans (0,2) and (3,5).
        at += length + 1;
    }
    return spans;
}

std::optional<std::pair<std::size_t, std::size_t>> CaptionLineEdit::selectedWords() const
{
    const auto spans = wordSpans();
    if (!hasSelectedText() || !spans) return std::nullopt;
    const int from = selectionStart();
    const int to = from + static_cast<int>(selectedText().size());
    std::optional<std::pair<std::size_t, std::size_t>> touched;
    for (std::size_t i = 0; i < spans->size(); ++i) {
        const auto [start, length] = (*spans)[i];
        // Half-open overlap test: on "hi there" a selection of only the space, [2,3), touches
        // neither (0,2) nor (3,5), so the result stays absent.
        if (start < to && from < start + length) {
            // The first hit sets both ends and later hits only move the end; spans run left to
            // right, so the pair is the first and last touched word.
            if (!touched) touched.emplace(i, i);
            touched->second = i;
        }
    }
    return touched;
}

bool CaptionLineEdit::toggleSelectedWords()
{
    const auto touched = selectedWords();
    if (!touched) return false;
    const auto first = cut_.begin() + static_cast<std::ptrdiff_t>(touched->first);
    const auto last = cut_.begin() + static_cast<std::ptrdiff_t>(touched->second) + 1;
    // Restoring happens only when every touched word is already cut; a mix of cut and kept words
    // is cut as a whole.
    const bool restore = std::all_of(first, last, [](bool cut) { return cut; });
    std::fill(first, last, !restore);
    update();
    return true;
}

std::optional<std::pair<double, double>> CaptionLineEdit::wordExtent(std::size_t index) const
{
    const auto spans = wordSpans();
    if (!spans || index >= spans->size()) return std::nullopt;
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    const QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &panel, this).marginsRemoved(textMargins());
    const QFontMetricsF metrics(font());
    const QString line = text();
    double origin = contents.x() + kTextInset;
    // When the text is wider than the room inside the insets, QLineEdit scrolls it, so the left
    // edge no longer marks where the first character sits.
    if (metrics.horizontalAdvance(line) > contents.width() - 2 * kTextInset) {
        // A scrolled line: measured from the caret, which QLineEdit keeps in view.
        origin = cursorRect().center().x() - metrics.horizontalAdvance(line.left(cursorPosition()));
    }
    const auto [start, length] = (*spans)[index];
    // Measuring whole prefixes rather than single words keeps kerning between characters inside
    // the result.
    return std::pair(origin + metrics.horizontalAdvance(line.left(start)),
                     origin + metrics.horizontalAdvance(line.left(start + length)));
}

void CaptionLineEdit::keyPressEvent(QKeyEvent* event)
{
    const bool deleting = event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace;
    // Only plain Delete or Backspace (the keypad flag is ignored) counts; combinations such as
    // Ctrl+Backspace, or a press with no selection or with unmatched text, fall through to
    // ordinary editing.
    if (deleting && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && toggleSelectedWords()) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void CaptionLineEdit::paintEvent(QPaintEvent* event)
{
    QLineEdit::paintEvent(event);
    // With no word cut there is nothing to draw over the text.
    if (std::none_of(cut_.begin(), cut_.end(), [](bool cut) { return cut; })) return;
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    const QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &panel, this).marginsRemoved(textMargins());
    const QFontMetricsF metrics(font());
    // QLineEdit centres its line of text in the contents.
    const double top = (contents.y() + contents.bottom() - metrics.height() + 1) / 2.0;
    // The strike sits half an x-height above the baseline, through the middle of lowercase
    // letters.
    const double strikeY = top + metrics.ascent() - metrics.xHeight() / 2.0;
    QPainter painter(this);
    // Clipping keeps the marks of scrolled words that lie partly outside the contents from being
    // painted over the frame.
    painter.setClipRect(contents);
    QColor veil = studioColor(StudioTheme::panel);
    veil.setAlphaF(kCutVeil);
    for (std::size_t i = 0; i < cut_.size(); ++i) {
        // Extents are absent while the text cannot be matched, so a cut word then gets no mark
        // even though its flag stays set.
        const auto extent = cut_[i] ? wordExtent(i) : std::nullopt;
        if (!extent) continue;
        painter.fillRect(QRectF(extent->first, top, extent->second - extent->first, metrics.height()), veil);
        painter.fillRect(QRectF(extent->first, strikeY - kStrikeWidth / 2, extent->second - extent->first, kStrikeWidth),
                         studioColor(StudioTheme::textSecondary));
    }
}

void CaptionLineEdit::contextMenuEvent(QContextMenuEvent* event)
{
    // The unique_ptr deletes the menu once exec returns.
    const std::unique_ptr<QMenu> menu(createStandardContextMenu());
    menu->addSeparator();
    const auto touched = selectedWords();
    // The label uses the same rule as toggleSelectedWords: "Restore Words" only when every touched
    // word is cut.
    const bool allCut = touched && std::all_of(cut_.begin() + static_cast<std::ptrdiff_t>(touched->first),
                                               cut_.begin() + static_cast<std::ptrdiff_t>(touched->second) + 1,
                                               [](bool cut) { return cut; });
    QAction* toggle = menu->addAction(allCut ? QStringLiteral("Restore Words") : QStringLiteral("Cut Words"));
    // With no word touched (no selection, only spaces selected, or unmatched text) the action is
    // shown but disabled.
    toggle->setEnabled(touched.has_value());
    connect(toggle, &QAction::triggered, this, [this] { toggleSelectedWords(); });
    menu->exec(event->globalPos());
}

} // namespace orvane
