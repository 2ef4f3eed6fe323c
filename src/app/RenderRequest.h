#pragma once

#include "CommandLine.h"
#include "CropFramingMode.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace orvane {

enum class RenderKind { clip, snapshot };

inline constexpr double kDefaultClipStartSeconds = 9.5;
inline constexpr double kDefaultClipEndSeconds = 24.5;
inline constexpr qint64 kDefaultClipFrames = 75;

// What a command-line render run draws and where it writes it.
struct RenderRequest {
    RenderKind kind = RenderKind::snapshot;
    // The clip directory or the snapshot file, as given (relative paths start at the working directory).
    QString outputPath;
    CropFramingMode cropMode = CropFramingMode::single916;
    // Camera whose first segment places the playhead; absent when not given or unreadable.
    std::optional<qint64> camera;
    double startSeconds = kDefaultClipStartSeconds;
    double endSeconds = kDefaultClipEndSeconds;
    qint64 frames = kDefaultClipFrames;
};

// The render flags of a command line whose run is a render run. --clip wins over --snapshot; an
// unreadable number leaves its default.
RenderRequest renderRequestFrom(const CommandLine& commandLine);

// The framing a --mode word names (single, split or wide, as the command line accepted it).
CropFramingMode cropModeFromName(const QString& word);

// A whole decimal integer with an optional sign and nothing else around it.
std::optional<qint64> readDecimalInteger(const QString& text);
// A whole decimal number (sign, fraction and exponent allowed, also inf and nan), nothing around it.
std::optional<double> readDecimalNumber(const QString& text);

} // namespace orvane
