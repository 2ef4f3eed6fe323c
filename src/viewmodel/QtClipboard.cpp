/*
 * Replaces the application clipboard's contents with plain text, clearing the clipboard before
 * setting the text.
 */
#include "QtClipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace orvane {

void QtClipboard::setText(const QString& text)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(text);
}

} // namespace orvane
