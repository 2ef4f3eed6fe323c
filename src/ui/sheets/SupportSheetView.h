#pragma once

#include <QDialog>

#include <optional>

class QLabel;
class QPlainTextEdit;

namespace orvane {

class NoteEditor;
class StudioButton;
class StudioViewModel;

// The support note form: the note goes to the local support log and the mail program through the
// view model, then the sheet names the log file it went to. A window-modal sheet, built afresh
// for every presentation, so the note starts empty each time.
class SupportSheetView : public QDialog {
    Q_OBJECT

public:
    explicit SupportSheetView(StudioViewModel& viewModel, QWidget* parent = nullptr);

    QPlainTextEdit& noteEdit();
    StudioButton& sendButton() { return *send_; }
    StudioButton& closeButton() { return *close_; }
    // "Saved to <file> & opened Mail" once a note was logged and a mail program took it; without
    // a mail program it says so and names the address to write to. Empty before.
    QString confirmationText() const;
    const std::optional<QString>& savedLogPath() const { return savedLogPath_; }

private:
    void sendNote();
    void refresh();

    StudioViewModel& viewModel_;
    NoteEditor* editor_ = nullptr;
    QLabel* confirmation_ = nullptr;
    StudioButton* send_ = nullptr;
    StudioButton* close_ = nullptr;
    std::optional<QString> savedLogPath_;
    bool mailOpened_ = false;
};

} // namespace orvane
