/*
 * Turns the checked command line into a RenderRequest. --clip picks a clip into a directory;
 * otherwise the request is a snapshot to the --snapshot path. The optional flags override the
 * request's defaults. Numbers are read strictly with std::from_chars on the UTF-8 text, so the
 * whole value must parse. A value that does not parse falls back to the clip default instead of
 * failing the run.
 */
#include "RenderRequest.h"

#include <charconv>
#include <string>

namespace orvane {
namespace {

// from_chars takes no leading '+', which a typed number may carry.
std::string withoutPlusSign(const QString& text)
{
    std::string bytes = text.toStdString();
    // Drops only one '+', and never in front of '-': "+5" becomes "5", while "+-5" stays as typed
    // and fails to parse rather than reading as -5.
    if (!bytes.empty() && bytes.front() == '+' && (bytes.size() < 2 || bytes[1] != '-'))
        bytes.erase(0, 1);
    return bytes;
}

} // namespace

CropFramingMode cropModeFromName(const QString& name)
{
    if (name == QLatin1String("split"))
        return CropFramingMode::split2Up;
    if (name == QLatin1String("wide"))
        return CropFramingMode::wide;
    // Every other name lands here, so an unexpected word silently gives the 9:16 single framing.
    return CropFramingMode::single916;
}

std::optional<qint64> readDecimalInteger(const QString& text)
{
    const std::string bytes = withoutPlusSign(text);
    qint64 value = 0;
    const auto [end, error] = std::from_chars(bytes.data(), bytes.data() + bytes.size(), value);
    // Rejects empty text, out-of-range values and trailing characters: "12" gives 12, while "12s"
    // and "1e3" give nothing.
    if (bytes.empty() || error != std::errc{} || end != bytes.data() + bytes.size())
        return std::nullopt;
    return value;
}

std::optional<double> readDecimalNumber(const QString& text)
{
    const std::string bytes = withoutPlusSign(text);
    double value = 0.0;
    const auto [end, error] = std::from_chars(bytes.data(), bytes.data() + bytes.size(), value);
    // "2.5" and "1e1" both parse, while "2,5" stops at the comma and gives nothing.
    if (bytes.empty() || error != std::errc{} || end != bytes.data() + bytes.size())
        return std::nullopt;
    return value;
}

RenderRequest renderRequestFrom(const CommandLine& commandLine)
{
    RenderRequest request;
    if (const auto clipDirectory = commandLine.value(QStringLiteral("--clip"))) {
        request.kind = RenderKind::clip;
        request.outputPath = *clipDirectory;
    } else {
        request.kind = RenderKind::snapshot;
        request.outputPath = commandLine.value(QStringLiteral("--snapshot")).value_or(QString());
    }

    if (const auto mode = commandLine.value(QStringLiteral("--mode")))
        request.cropMode = cropModeFromName(*mode);
    if (const auto camera = commandLine.value(QStringLiteral("--camera")))
        request.camera = readDecimalInteger(*camera);
    if (const auto start = commandLine.value(QStringLiteral("--start")))
        request.startSeconds = readDecimalNumber(*start).value_or(kDefaultClipStartSeconds);
    if (const auto end = commandLine.value(QStringLiteral("--end")))
        request.endSeconds = readDecimalNumber(*end).value_or(kDefaultClipEndSeconds);
    if (const auto frames = commandLine.value(QStringLiteral("--frames")))
        request.frames = readDecimalInteger(*frames).value_or(kDefaultClipFrames);
    return request;
}

} // namespace orvane
