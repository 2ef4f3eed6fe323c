#pragma once

#include <QObject>
#include <QPointer>

#include <QLineEdit>
class QToolButton;

namespace orvane {

class HighlightCardList;
class HighlightsRailView;
class StudioViewModel;

// Editing highlights from the rail of the studio window: a "+" in the header adds a highlight at
// the playhead, a double click on a title renames it in place, the Delete key removes the selected
// highlight, and a card's context menu offers Rename, Edit Captions and Delete. Render runs draw
// the rail without these.
class HighlightRailEditing : public QObject {
    Q_OBJECT

public:
    HighlightRailEditing(HighlightsRailView& rail, HighlightCardList& cards, StudioViewModel& viewModel);

    QToolButton& addButton() { return *add_; }
    // Opens the in-place title editor of the card at `index`.
    void beginRename(int index);
    QLineEdit* renameEditor() const { return editor_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void placeAddButton();
    void showContextMenu(int index, const QPoint& globalPosition);
    void finishRename(bool commit);

    HighlightsRailView& rail_;
    HighlightCardList& cards_;
    StudioViewModel& viewModel_;
    QToolButton* add_ = nullptr;
    QPointer<QLineEdit> editor_;
    qint64 editingRank_ = 0;
};

} // namespace orvane
