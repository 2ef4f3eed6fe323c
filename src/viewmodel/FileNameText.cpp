/*
 * Turns paths into one-line status text by escaping control characters: newline and tab become \n
 * and \t, and other control characters become \xNN. fileNameText applies the same escaping to the
 * last path component only.
 */
#include "FileNameText.h"

#include <QFile>

namespace orvane {

QString statusPathText(const std::filesystem::path& path)
{
    const QString text = QFile::decodeName(path.c_str());
    QString shown;
    shown.reserve(text.size());
    for (const QChar c : text) {
        if (c == QLatin1Char('\n')) {
            shown += QStringLiteral("\\n");
        } else if (c == QLatin1Char('\t')) {
            shown += QStringLiteral("\\t");
        } else if (c.category() == QChar::Other_Control) {
            // Pads the code to at least two lowercase hex digits, so the escape character 0x1B
            // reads \x1b.
            shown += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        } else {
            shown += c;
        }
    }
    return shown;
}

QString fileNameText(const std::filesystem::path& path)
{
    return statusPathText(path.filename());
}

} // namespace orvane
