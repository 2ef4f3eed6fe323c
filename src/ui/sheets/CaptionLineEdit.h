#pragma once

#include "CaptionWords.h"

#include <QLineEdit>

#include <optional>
#include <utility>
#include <vector>

namespace orvane {

// One phrase of the caption editor: its text is edited to correct misheard words, and words are
// cut out of the highlight by selecting them (a click and drag, shift-click, a double-click for a
// word, select-all for the phrase) and pressing Delete or Backspace. Cut words stay in the line,
// struck through and dimmed; selecting them and deleting again, or "Restore Words" in the context
// menu, brings them back. Without a selection the keys edit the text as usual.
class CaptionLineEdit : public QLineEdit {
    Q_OBJECT

public:
    CaptionLineEdit(std::vector<CaptionWord> phrase, std::vector<bool> cut, QWidget* parent = nullptr);

    // One flag per word of the phrase: whether it is cut.
    const std::vector<bool>& cutWords() const { return cut_; }
    // Cuts the words the selection touches, or restores them when all of them are cut already.
    // False when nothing is selected or the line no longer holds the phrase's words one by one.
    bool toggleSelectedWords();
    // Where each word lies in the text (first character, length); absent while the edited text
    // cannot be matched word for word to the phrase.
    std::optional<std::vector<std::pair<int, int>>> wordSpans() const;
    // The horizontal extent the cut mark covers over word `index`, in widget pixels.
    std::optional<std::pair<double, double>> wordExtent(std::size_t index) const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // The words the selection touches, first and last index.
    std::optional<std::pair<std::size_t, std::size_t>> selectedWords() const;

    std::vector<CaptionWord> phrase_;
    std::vector<bool> cut_;
};

} // namespace orvane
