#pragma once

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

// Reads the render flags from the whole argument list (program path included). A flag counts only
// as a whole argument, the first occurrence wins, and its value is the next argument. Absent when
// this is a normal launch: neither --clip nor --snapshot comes with a value.
std::optional<RenderRequest> renderRequestFromArguments(const QStringList& arguments);

// A whole decimal integer with an optional sign and nothing else around it.
std::optional<qint64> readDecimalInteger(const QString& text);
// A whole decimal number (sign, fraction and exponent allowed, also inf and nan), nothing around it.
std::optional<double> readDecimalNumber(const QString& text);

} // namespace orvane
