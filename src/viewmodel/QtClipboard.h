#pragma once

#include "Clipboard.h"

namespace orvane {

// QGuiApplication's clipboard.
class QtClipboard final : public Clipboard {
public:
    void setText(const QString& text) override;
};

} // namespace orvane
