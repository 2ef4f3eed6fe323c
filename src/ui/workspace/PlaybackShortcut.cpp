#include "PlaybackShortcut.h"

#include "StudioViewModel.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QTextEdit>

namespace orvane {

bool isTextEntryWidget(const QWidget* widget)
{
    if (widget == nullptr)
        return false;
    if (qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget))
        return true;
    if (const auto* combo = qobject_cast<const QComboBox*>(widget))
        return combo->isEditable();
    // The focus of a text editor sits on the editor itself, its viewport being a plain child.
    if (const auto* text = qobject_cast<const QTextEdit*>(widget))
        return !text->isReadOnly();
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(widget))
        return !plain->isReadOnly();
    return false;
}

QShortcut& installPlaybackShortcut(QWidget& window, StudioViewModel& viewModel)
{
    auto* shortcut = new QShortcut(QKeySequence(Qt::Key_Space), &window);
    shortcut->setContext(Qt::WindowShortcut);
    // Holding the bar down toggles once, not at the keyboard's repeat rate.
    shortcut->setAutoRepeat(false);
    QObject::connect(shortcut, &QShortcut::activated, &viewModel, [&viewModel] {
        if (!isTextEntryWidget(QApplication::focusWidget()))
            viewModel.togglePlayback();
    });
    return *shortcut;
}

} // namespace orvane
