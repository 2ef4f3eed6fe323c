#include "RenderRequest.h"

#include <charconv>
#include <string>

namespace orvane {
namespace {

// The argument after the first occurrence of flag, when there is one.
std::optional<QString> flagValue(const QStringList& arguments, const QString& flag)
{
    const qsizetype at = arguments.indexOf(flag);
    if (at < 0 || at + 1 >= arguments.size())
        return std::nullopt;
    return arguments.at(at + 1);
}

// from_chars takes no leading '+', which a typed number may carry.
std::string withoutPlusSign(const QString& text)
{
    std::string bytes = text.toStdString();
    if (!bytes.empty() && bytes.front() == '+' && (bytes.size() < 2 || bytes[1] != '-'))
        bytes.erase(0, 1);
    return bytes;
}

CropFramingMode cropModeFromName(const QString& name)
{
    const QString lowered = name.toLower();
    if (lowered == QLatin1String("split"))
        return CropFramingMode::split2Up;
    if (lowered == QLatin1String("wide"))
        return CropFramingMode::wide;
    return CropFramingMode::single916;
}

} // namespace

std::optional<qint64> readDecimalInteger(const QString& text)
{
    const std::string bytes = withoutPlusSign(text);
    qint64 value = 0;
    const auto [end, error] = std::from_chars(bytes.data(), bytes.data() + bytes.size(), value);
    if (bytes.empty() || error != std::errc{} || end != bytes.data() + bytes.size())
        return std::nullopt;
    return value;
}

std::optional<double> readDecimalNumber(const QString& text)
{
    const std::string bytes = withoutPlusSign(text);
    double value = 0.0;
    const auto [end, error] = std::from_chars(bytes.data(), bytes.data() + bytes.size(), value);
    if (bytes.empty() || error != std::errc{} || end != bytes.data() + bytes.size())
        return std::nullopt;
    return value;
}

std::optional<RenderRequest> renderRequestFromArguments(const QStringList& arguments)
{
    RenderRequest request;
    if (const auto clipDirectory = flagValue(arguments, QStringLiteral("--clip"))) {
        request.kind = RenderKind::clip;
        request.outputPath = *clipDirectory;
    } else if (const auto snapshotPath = flagValue(arguments, QStringLiteral("--snapshot"))) {
        request.kind = RenderKind::snapshot;
        request.outputPath = *snapshotPath;
    } else {
        return std::nullopt;
    }

    if (const auto mode = flagValue(arguments, QStringLiteral("--mode")))
        request.cropMode = cropModeFromName(*mode);
    if (const auto camera = flagValue(arguments, QStringLiteral("--camera")))
        request.camera = readDecimalInteger(*camera);
    if (const auto start = flagValue(arguments, QStringLiteral("--start")))
        request.startSeconds = readDecimalNumber(*start).value_or(kDefaultClipStartSeconds);
    if (const auto end = flagValue(arguments, QStringLiteral("--end")))
        request.endSeconds = readDecimalNumber(*end).value_or(kDefaultClipEndSeconds);
    if (const auto frames = flagValue(arguments, QStringLiteral("--frames")))
        request.frames = readDecimalInteger(*frames).value_or(kDefaultClipFrames);
    return request;
}

} // namespace orvane
