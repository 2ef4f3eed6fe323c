#pragma once

#include <QWidget>

class QScrollArea;

namespace orvane {

class HighlightCardList;
class StudioViewModel;

// The left column: the "Episode Highlights" header with the clip count over a scrolling list of
// highlight cards.
class HighlightsRailView : public QWidget {
    Q_OBJECT

public:
    static constexpr int kWidth = 268;

    explicit HighlightsRailView(StudioViewModel& viewModel, QWidget* parent = nullptr);

    HighlightCardList& cards() { return *cards_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    double headerHeight() const;

    StudioViewModel& viewModel_;
    QScrollArea* scrollArea_ = nullptr;
    HighlightCardList* cards_ = nullptr;
};

} // namespace orvane
