#pragma once

#include "CaptionLineEdit.h"
#include "CaptionWords.h"

#include <QDialog>
#include <QObject>
#include <QPointer>

#include <vector>

class QLabel;

namespace orvane {

class StudioButton;
class StudioViewModel;

// Correcting the captions of the selected highlight: its words phrase by phrase (the phrases every
// caption shows), one editable line per phrase. Each word keeps its time, so a line must keep its
// number of words. Selected words are cut out of the highlights with Delete (see CaptionLineEdit).
// "Save" applies every changed line and cut as one undo step; "Cancel" drops the changes.
class CaptionEditorSheet : public QDialog {
    Q_OBJECT

public:
    explicit CaptionEditorSheet(StudioViewModel& viewModel, QWidget* parent = nullptr);

    const std::vector<CaptionLineEdit*>& phraseLines() const { return lines_; }
    StudioButton& saveButton() { return *save_; }
    // Applies the edited lines and the cut or restored words; false (and the faulty lines marked)
    // when a line's word count changed.
    bool apply();

private:
    StudioViewModel& viewModel_;
    std::vector<std::vector<CaptionWord>> phrases_;
    std::vector<CaptionLineEdit*> lines_;
    QLabel* problem_ = nullptr;
    StudioButton* save_ = nullptr;
};

// Presents the caption editor over `window` while the view model's showCaptionEditor is true;
// closing it clears the flag.
class CaptionEditorPresenter : public QObject {
    Q_OBJECT

public:
    CaptionEditorPresenter(QWidget& window, StudioViewModel& viewModel);
    CaptionEditorSheet* sheet() const { return sheet_; }

private:
    void sync();

    QWidget& window_;
    StudioViewModel& viewModel_;
    QPointer<CaptionEditorSheet> sheet_;
};

CaptionEditorPresenter& installCaptionEditorSheet(QWidget& window, StudioViewModel& viewModel);

} // namespace orvane
