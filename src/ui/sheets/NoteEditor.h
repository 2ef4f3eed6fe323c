#pragma once

#include <QWidget>

class QPlainTextEdit;

namespace orvane {

// The support note's editor: a plain multi-line text field without its own background, padded on
// the raised panel colour inside a strong hairline outline, 110 tall.
class NoteEditor : public QWidget {
    Q_OBJECT

public:
    static constexpr int kHeight = 110;

    explicit NoteEditor(QWidget* parent = nullptr);

    QPlainTextEdit& textEdit() { return *edit_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPlainTextEdit* edit_ = nullptr;
};

} // namespace orvane
