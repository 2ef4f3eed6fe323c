#pragma once

#include "Result.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <map>
#include <optional>

namespace orvane {

// What one launch of the studio does.
enum class RunKind { window, render, automation };

// The arguments of one launch, checked against the table of known flags: Qt's own options are
// left for Qt, every other argument is a known flag (with its value when it takes one).
class CommandLine {
public:
    RunKind run = RunKind::window;

    bool has(const QString& flag) const { return values_.count(flag) > 0; }
    bool wantsHelp() const { return has(QStringLiteral("--help")) || has(QStringLiteral("-h")); }
    // The value given with a flag (its first occurrence); absent when the flag was not given.
    std::optional<QString> value(const QString& flag) const;
    // Every value given with a flag, in order (--angle and --sound may be repeated).
    QStringList values(const QString& flag) const;
    // The analysis cache's size limit given with --cache-limit.
    std::optional<std::uint64_t> cacheLimit() const;
    // File names given without a flag, in order.
    const QStringList& files() const { return files_; }

private:
    friend Result<CommandLine> parseCommandLine(const QStringList& arguments);
    std::map<QString, QStringList> values_;
    QStringList files_;
};

// Reads the whole argument list (program path first). Fails, with a sentence naming the argument,
// on an unknown flag, a flag without its value, a value that is not one of the listed words, a
// stray file name, flags of different runs together, options without the flag they refine, and a
// multi-camera set (--angle, --sound) without --import or with too few or too many cameras.
Result<CommandLine> parseCommandLine(const QStringList& arguments);

// The help text, made from the table of flags.
QString commandLineUsage();

} // namespace orvane
