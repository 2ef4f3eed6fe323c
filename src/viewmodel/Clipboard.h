#pragma once

#include <QString>

namespace orvane {

// The general clipboard, plain text only.
class Clipboard {
public:
    virtual ~Clipboard() = default;

    // Replaces the clipboard's content with text.
    virtual void setText(const QString& text) = 0;
};

} // namespace orvane
