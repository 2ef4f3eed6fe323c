/*
 * Parses the launch arguments against one table of flags, kFlags, which also builds the help text,
 * so each flag accepted is also listed. parseCommandLine walks the arguments once. It skips Qt's
 * own options, keeps at most one bare file name and stores each flag's values by the flag as
 * written. It then checks that the given flags share a run, checks any multi-camera file set, and
 * picks the run from the first flag that chooses one. value, values and cacheLimit only read what
 * the parse stored.
 */
#include "CommandLine.h"

#include "ByteSize.h"
#include "ClipFramePlan.h"
#include "EpisodeFiles.h"
#include "RenderRequest.h"

#include <algorithm>
#include <bit>
#include <iterator>
#include <vector>

namespace orvane {
namespace {

// The runs a flag belongs to, as a set.
enum Runs : unsigned {
    // Each bit sits at its RunKind's numeric value, so a set holding one bit turns back into its
    // RunKind with std::countr_zero in parseCommandLine.
    kWindow = 1u << static_cast<unsigned>(RunKind::window),
    kRender = 1u << static_cast<unsigned>(RunKind::render),
    kAutomation = 1u << static_cast<unsigned>(RunKind::automation),
    // A flag allowed in every run narrows nothing, and parseCommandLine does not count it as
    // refining a run.
    kAnyRun = kWindow | kRender | kAutomation,
};

// One row of the flag table, read both by the parser and by commandLineUsage.
struct FlagSpec {
    // Matched exactly and case-sensitively against a whole argument, so no prefix or
    // "--flag=value" form is recognised.
    const char* name;
    // Placeholder of the value in the help; nullptr when the flag takes none. Words joined by '|'
    // are the only values accepted (in any case; the flag's value is then the listed word).
    const char* value;
    // The runs the flag may appear in; flags given together must have at least one run in common.
    Runs runs;
    // Giving the flag chooses its run; the others only refine a run chosen by another flag.
    bool choosesRun;
    // One line of help; nullptr keeps the flag out of the help (an alias).
    const char* help;
};

// Every flag the studio knows, one line each, in the order the help lists them.
constexpr FlagSpec kFlags[] = {
    {"--help", nullptr, kAnyRun, false, "show this text and quit"},
    {"-h", nullptr, kAnyRun, false, nullptr},
    // Render the workspace of the sample episode into PNG files and quit.
    {"--clip", "DIR", kRender, true, "render frames of the workspace into DIR (frame_0000.png, ...)"},
    {"--snapshot", "FILE.png", kRender, true, "render one still of the workspace at twice its size"},
    {"--camera", "NUMBER", kRender, false, "render: playhead 1.5 s into that camera's first segment"},
    {"--start", "SECONDS", kRender, false, "clip: playhead of the first frame (default 9.5)"},
    {"--end", "SECONDS", kRender, false, "clip: playhead of the last frame (default 24.5)"},
    {"--frames", "COUNT", kRender, false, "clip: number of frames (default 75, at most 9999)"},
    {"--mode", "single|split|wide", Runs(kRender | kAutomation), false,
     "framing: Single 9:16, Split 2-Up or Wide (default single)"},
    // Automation: the studio's commands without a window, in this order.
    {"--import", "VIDEO", kAutomation, true,
     "import VIDEO and analyse it locally, or reopen its project file when that still fits the recording "
     "(default: the built-in sample episode)"},
    {"--angle", "VIDEO", kAutomation, false,
     "import: another camera file of the same episode (repeatable; 2 to 6 cameras with the --import one)"},
    {"--sound", "AUDIO", kAutomation, false,
     "import: a sound recorder or microphone file of the same episode (repeatable)"},
    {"--open", "PROJECT.orvane", kAutomation, true, "open a saved project (its analysis and edits)"},
    {"--reanalyse", nullptr, kAutomation, false,
     "analyse the recording again even when its project file fits (edits that still fit are kept)"},
    {"--hook", "RANK", kAutomation, true, "select the highlight ranked RANK (default: the first)"},
    {"--export-vertical", "OUT.mp4", kAutomation, true, "write the selected highlight as a 1080x1920 HEVC clip"},
    {"--export-fcpxml", "OUT.fcpxml", kAutomation, true, "write the episode as an FCPXML 1.11 timeline (Final Cut Pro)"},
    {"--export-xmeml", "OUT.xml", kAutomation, true, "write the episode as an XMEML 5 timeline (Premiere Pro, Resolve)"},
    {"--punch-in", nullptr, kAutomation, false,
     "timelines: zoom each speaker camera's cuts onto its speaker (wide cuts stay full frame)"},
    {"--export-srt", "OUT.srt", kAutomation, true, "write the episode's captions as SubRip (SRT)"},
    {"--export-vtt", "OUT.vtt", kAutomation, true, "write the episode's captions as WebVTT, speakers as voices"},
    {"--export-transcript", "OUT.txt", kAutomation, true,
     "write the transcript, one paragraph per speaker turn (JSON when OUT ends in .json)"},
    {"--removed-words", "mark|omit", kAutomation, false,
     "captions and transcript: mark words cut from the highlights in brackets, [um], or omit them (default mark)"},
    {"--export-all", "DIR", kAutomation, true,
     "write every highlight into DIR as NN-<name>-9x16.mp4 with its .srt (exit 0 only if all were written)"},
    {"--captions", "on|off", kAutomation, false, "burn captions into vertical clips (default: the studio's switch, on)"},
    {"--tighten", "on|off", kAutomation, false,
     "vertical clips: shorten long pauses and take out filler words (default: off)"},
    {"--caption-style", "underline|pop|highlight|boxed", kAutomation, false,
     "burned-in caption style (default: the project's, else underline)"},
    {"--caption-font", "FAMILY", kAutomation, false, "caption font family, one that is installed (default Inter)"},
    {"--caption-color", "#RRGGBB", kAutomation, false, "caption text colour (default #FFFFFF)"},
    {"--caption-highlight", "#RRGGBB", kAutomation, false, "colour of the spoken word (default #D23828)"},
    {"--caption-size", "s|m|l", kAutomation, false, "caption size: small, medium or large (default m)"},
    {"--caption-place", "lower|middle|upper", kAutomation, false,
     "where captions sit: lower, middle or upper third (default lower)"},
    {"--follow", "on|off", kAutomation, false,
     "vertical clips follow the speaker: Auto Camera Cut (default: the studio's switch, on)"},
    {"--cache-limit", "SIZE", Runs(kWindow | kAutomation), false,
     "keep the analysis cache under SIZE, e.g. 500M or 4G (default: the setting analysisCache/limit, else 4G)"},
};

// These names must match entries in kFlags, because values_ is keyed by the argument exactly as
// written.
constexpr const char* kCacheLimitFlag = "--cache-limit";
constexpr const char* kImportFlag = "--import";
constexpr const char* kAngleFlag = "--angle";
constexpr const char* kSoundFlag = "--sound";

// File names given without a flag that a launch accepts: the project or recording to open.
constexpr qsizetype kFilesAccepted = 1;

// Qt's own options, which QApplication takes out of the arguments itself. Each may also be
// written with two dashes, and one that takes a value also as -option=value.
struct QtOption {
    // The single-dash spelling; qtOptionLength maps "--name" onto it by dropping one dash.
    const char* name;
    // Whether the next argument is this option's value and must be skipped along with it.
    bool takesValue;
};
// An argument found here is skipped before the unknown-option check, so "-style fusion" never
// reaches the flag error.
constexpr QtOption kQtOptions[] = {
    {"-platform", true},    {"-platformpluginpath", true}, {"-platformtheme", true}, {"-plugin", true},
    {"-qwindowgeometry", true}, {"-geometry", true},       {"-qwindowtitle", true},  {"-title", true},
    {"-qwindowicon", true}, {"-icon", true},               {"-session", true},       {"-style", true},
    {"-stylesheet", true},  {"-display", true},            {"-name", true},          {"-visual", true},
    {"-qmljsdebugger", true}, {"-reverse", false},         {"-widgetcount", false},  {"-nograb", false},
    {"-dograb", false},     {"-sync", false},              {"-testability", false},
};

// Returns a pointer into kFlags, so callers can compare flags by identity and read their run sets.
const FlagSpec* findFlag(const QString& argument)
{
    const auto* found = std::find_if(std::begin(kFlags), std::end(kFlags),
                                     [&](const FlagSpec& flag) { return argument == QLatin1String(flag.name); });
    return found == std::end(kFlags) ? nullptr : found;
}

// How many arguments a Qt option at this place takes up (itself and its value); 0 when it is none.
int qtOptionLength(const QString& argument)
{
    // "--style" becomes "-style"; only one dash is dropped, so "---style" matches nothing.
    const QString single = argument.startsWith(QLatin1String("--")) ? argument.mid(1) : argument;
    for (const QtOption& option : kQtOptions) {
        const QLatin1String name(option.name);
        // "-style fusion" takes 2 arguments and "-reverse" takes 1.
        if (single == name)
            return option.takesValue ? 2 : 1;
        // "-style=fusion" carries its value inline and takes 1; an option without a value written
        // with "=" is not recognised.
        if (option.takesValue && single.startsWith(name + QLatin1Char('=')))
            return 1;
    }
    return 0;
}

// The listed word the value names, when the flag lists its words; the value itself otherwise.
std::optional<QString> acceptedValue(const FlagSpec& flag, const QString& value)
{
    // Only called for flags that take a value, so flag.value is non-null here.
    const QString words = QLatin1String(flag.value);
    // A placeholder without '|', such as "DIR" or "SECONDS", accepts any non-empty value.
    if (!words.contains(QLatin1Char('|')))
        return value;
    // "--mode SPLIT" yields "split", so the stored value always uses the table's spelling.
    for (const QString& word : words.split(QLatin1Char('|')))
        if (value.compare(word, Qt::CaseInsensitive) == 0)
            return word;
    return std::nullopt;
}

// "A", "A or B", "A, B or C".
QString oneOf(const QStringList& names)
{
    // An empty list gives an empty string, and one name gives that name alone.
    if (names.size() < 2)
        return names.value(0);
    // ["--clip", "--snapshot", "--import"] gives "--clip, --snapshot or --import".
    return names.mid(0, names.size() - 1).join(QLatin1String(", ")) + QLatin1String(" or ") + names.last();
}

// Every parse failure is built here, always with 2, matching the exit status the help gives for a
// bad command line.
StudioError usageError(const QString& sentence) { return StudioError{"CommandLine", 2, sentence.toStdString()}; }

std::filesystem::path filePath(const QString& text) { return std::filesystem::path(text.toStdString()); }

// The other files of a multi-camera import need the recording they go with, and a set the
// analysis can take.
std::optional<StudioError> episodeFilesError(const CommandLine& line)
{
    // Runs after all arguments are read, so --angle may come before or after --import.
    const QStringList angles = line.values(QLatin1String(kAngleFlag));
    const QStringList sounds = line.values(QLatin1String(kSoundFlag));
    if (angles.isEmpty() && sounds.isEmpty()) return std::nullopt;
    const auto recording = line.value(QLatin1String(kImportFlag));
    if (!recording)
        return usageError(QStringLiteral("%1 needs --import").arg(QLatin1String(angles.isEmpty() ? kSoundFlag : kAngleFlag)));
    EpisodeFiles files{filePath(*recording), {}, {}};
    for (const QString& angle : angles) files.angles.push_back(filePath(angle));
    for (const QString& sound : sounds) files.sounds.push_back(filePath(sound));
    // The rules on how many files a set may hold live in episodeFilesProblem; its message becomes
    // the usage error unchanged.
    if (const auto problem = episodeFilesProblem(files)) return usageError(QString::fromStdString(*problem));
    return std::nullopt;
}

} // namespace

// Returns nullopt both when the flag is absent and when its text does not parse, but
// parseCommandLine already rejects an unparsable size.
std::optional<std::uint64_t> CommandLine::cacheLimit() const
{
    const auto text = value(QLatin1String(kCacheLimitFlag));
    return text ? parseByteSize(text->toStdString()) : std::nullopt;
}

// A flag that takes no value stores an empty string, so for switches such as --punch-in a present
// optional means the flag was given.
std::optional<QString> CommandLine::value(const QString& flag) const
{
    const auto found = values_.find(flag);
    if (found == values_.end())
        return std::nullopt;
    // Never empty here, because an entry is only created by appending a value to it.
    return found->second.first();
}

// Lists the values of a repeatable flag such as --angle in the order they were given.
QStringList CommandLine::values(const QString& flag) const
{
    const auto found = values_.find(flag);
    return found == values_.end() ? QStringList() : found->second;
}

Result<CommandLine> parseCommandLine(const QStringList& arguments)
{
    CommandLine line;
    std::vector<const FlagSpec*> given;
    // Index 0 is the program name and is skipped.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        const FlagSpec* flag = findFlag(argument);
        if (!flag) {
            // Subtracting one from the length skips the option's value together with the loop's
            // own increment; a trailing value-taking option just ends the loop.
            if (const int length = qtOptionLength(argument)) {
                i += length - 1;
                continue;
            }
            // A lone "-" is not an option and is taken as a file name.
            if (argument.startsWith(QLatin1Char('-')) && argument.size() > 1)
                return usageError(QStringLiteral("unknown option %1").arg(argument));
            // Only one file is accepted; a second bare argument fails.
            if (line.files_.size() >= kFilesAccepted)
                return usageError(QStringLiteral("unexpected argument %1").arg(argument));
            line.files_ << argument;
            continue;
        }
        QString value;
        if (flag->value) {
            // The next argument is refused as a value only when it is itself a known flag, so
            // "--start -3" takes "-3".
            if (i + 1 >= arguments.size() || findFlag(arguments[i + 1]))
                return usageError(QStringLiteral("%1 needs a value (%2)").arg(argument, QLatin1String(flag->value)));
            value = arguments[++i];
            // An empty value names no file and no number.
            if (value.isEmpty())
                return usageError(QStringLiteral("%1 needs a value (%2), not an empty one").arg(argument, QLatin1String(flag->value)));
            const auto accepted = acceptedValue(*flag, value);
            if (!accepted)
                return usageError(QStringLiteral("%1 takes %2, not %3")
                                      .arg(argument, QString(QLatin1String(flag->value)).replace('|', '/'), value));
            value = *accepted;
            // Checked here so that a bad size fails as a usage error at launch rather than when
            // cacheLimit is read.
            if (argument == QLatin1String(kCacheLimitFlag) && !parseByteSize(value.toStdString()))
                return usageError(QStringLiteral("%1 takes a size such as 500M or 4G, not %2").arg(argument, value));
            if (argument == QLatin1String("--frames")) {
                // Only a readable count above 9999 is rejected here, since frame paths are
                // numbered in four digits.
                if (const auto frames = readDecimalInteger(value); frames && *frames > kMostClipFrames)
                    return usageError(QStringLiteral("--frames takes at most %1, not %2").arg(kMostClipFrames).arg(value));
            }
        }
        // The first occurrence of a flag counts; values() has them all.
        line.values_[argument] << value;
        // Keeps every flag occurrence in order, duplicates included, for the run checks below.
        given.push_back(flag);
    }

    // The flags given must share a run, and one of them (or none at all) chooses it.
    unsigned possible = kAnyRun;
    const FlagSpec* chooser = nullptr;
    for (const FlagSpec* flag : given) {
        if ((possible & flag->runs) == 0) {
            // The message names the current flag and the first given flag that shares no run with
            // it.
            const auto other = std::find_if(given.begin(), given.end(),
                                            [&](const FlagSpec* earlier) { return (earlier->runs & flag->runs) == 0; });
            return usageError(QStringLiteral("%1 cannot be used with %2").arg(QLatin1String(flag->name),
                                                                               QLatin1String((*other)->name)));
        }
        possible &= flag->runs;
        // Only the first choosing flag counts; later ones from the same run, such as --import
        // followed by --export-srt, agree with it and are accepted.
        if (flag->choosesRun && !chooser)
            chooser = flag;
    }
    // Run conflicts are reported before any problem with the camera and sound files.
    if (const auto problem = episodeFilesError(line)) return *problem;
    if (chooser) {
        // Every choosing flag in kFlags belongs to exactly one run, so its set has a single bit,
        // whose index is the RunKind.
        line.run = static_cast<RunKind>(std::countr_zero(static_cast<unsigned>(chooser->runs)));
        return line;
    }
    // Finds the first given flag that is not allowed in every run.
    const auto refining = std::find_if(given.begin(), given.end(), [](const FlagSpec* flag) { return flag->runs != kAnyRun; });
    // Without a chooser, the run is left as constructed when no flag narrows it or the window run
    // is still possible: "--cache-limit 1G" alone is accepted.
    if (refining == given.end() || (possible & kWindow))
        return line;
    // "--camera 2" alone allows only render and fails with "--camera needs --clip or --snapshot";
    // the list holds the choosing flags of any run the refining flag allows.
    QStringList choosers;
    for (const FlagSpec& flag : kFlags)
        if (flag.choosesRun && (flag.runs & (*refining)->runs))
            choosers << QLatin1String(flag.name);
    return usageError(QStringLiteral("%1 needs %2").arg(QLatin1String((*refining)->name), oneOf(choosers)));
}

// Builds the help from kFlags in table order, so the help lists the flags the parser accepts.
QString commandLineUsage()
{
    QString usage = QStringLiteral(
        "Usage: orvane [FLAG [VALUE]]... [FILE]\n"
        "\n"
        "Without arguments the studio window opens. Qt's own options (-platform, -style, ...) are\n"
        "accepted as well. --clip or --snapshot render the workspace of the built-in sample episode into\n"
        "PNG files and quit. --import, --hook and the exports run the studio's commands without a window,\n"
        "in the order listed, for scripts that process a season of episodes; without --import they work\n"
        "on the sample episode, and every status message is printed on its own line. --import with\n"
        "--angle (and --sound) analyses an episode recorded as several files, lined up by their sound.\n"
        "FILE, a project (.orvane) or a recording, is opened in the window, the render or the commands\n"
        "instead of the sample episode; a recording is imported (as with --import).\n"
        "\n");
    // The width covers hidden aliases too, so every shown line is padded to the longest synopsis
    // in the table.
    qsizetype width = 0;
    const auto synopsis = [](const FlagSpec& flag) {
        return flag.value ? QStringLiteral("%1 %2").arg(QLatin1String(flag.name), QLatin1String(flag.value))
                          : QString(QLatin1String(flag.name));
    };
    for (const FlagSpec& flag : kFlags)
        width = std::max(width, synopsis(flag).size());
    for (const FlagSpec& flag : kFlags)
        if (flag.help)
            usage += QStringLiteral("  %1  %2\n").arg(synopsis(flag), -static_cast<int>(width)).arg(QLatin1String(flag.help));
    usage += QStringLiteral(
        "\n"
        "Exit status: 0 when everything asked for was done, 1 when a step failed (the run stops there),\n"
        "2 for a bad command line.\n");
    return usage;
}

} // namespace orvane
