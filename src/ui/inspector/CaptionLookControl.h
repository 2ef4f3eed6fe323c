#pragma once

#include <QWidget>

class QComboBox;
class QFontComboBox;
class QPushButton;

namespace orvane {

class StudioViewModel;

// The caption look under the Broadcast Captions switch: style, font, text and highlight colours,
// size and place, and a button that keeps the look for new projects. Every change goes straight to
// the view model, which saves it with the project.
class CaptionLookControl : public QWidget {
    Q_OBJECT

public:
    explicit CaptionLookControl(StudioViewModel& viewModel, QWidget* parent = nullptr);

    QComboBox& styleBox() { return *style_; }
    QFontComboBox& fontBox() { return *font_; }
    QComboBox& sizeBox() { return *size_; }
    QComboBox& placeBox() { return *place_; }
    QPushButton& textColorButton() { return *textColor_; }
    QPushButton& highlightColorButton() { return *highlightColor_; }
    QPushButton& makeDefaultButton() { return *makeDefault_; }

private:
    void syncFromViewModel();
    void chooseColor(bool highlight);

    StudioViewModel& viewModel_;
    QComboBox* style_ = nullptr;
    QFontComboBox* font_ = nullptr;
    QPushButton* textColor_ = nullptr;
    QPushButton* highlightColor_ = nullptr;
    QComboBox* size_ = nullptr;
    QComboBox* place_ = nullptr;
    QPushButton* makeDefault_ = nullptr;
};

} // namespace orvane
