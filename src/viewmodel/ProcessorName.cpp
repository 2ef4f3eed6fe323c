/*
 * Finds a readable processor name in /proc/cpuinfo text, trimming the value and folding its runs
 * of blanks. thisMachineProcessorName reads the file once per process and falls back to Qt's CPU
 * architecture name when no name is found.
 */
#include "ProcessorName.h"

#include <QString>
#include <QSysInfo>

#include <fstream>
#include <iterator>

namespace orvane {
namespace {

std::string_view trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    // The start skips blanks but the end also drops '\r', so a line ending in CRLF loses its
    // carriage return. A lone "\r" is kept at the start, the end search gives npos, and npos - 0 +
    // 1 wraps to a length of 0, so the result is empty.
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

std::string foldedSpaces(std::string_view text)
{
    std::string folded;
    for (const char c : text) {
        const bool space = c == ' ' || c == '\t';
        // Drops a blank at the start or after another blank and turns each tab into a space, so
        // "Intel(R)  Core(TM)\ti7" becomes "Intel(R) Core(TM) i7". The value is trimmed first, so
        // no space is left at the end.
        if (space && (folded.empty() || folded.back() == ' '))
            continue;
        folded += space ? ' ' : c;
    }
    return folded;
}

} // namespace

std::string processorModelName(std::string_view cpuinfo)
{
    // x86 names the model per core; ARM kernels use "Hardware" or "Processor" for the board or core.
    for (const std::string_view key : {"model name", "Hardware", "Processor"}) {
        std::string_view rest = cpuinfo;
        while (!rest.empty()) {
            const auto end = rest.find('\n');
            const std::string_view line = rest.substr(0, end);
            rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
            const auto colon = line.find(':');
            if (colon == std::string_view::npos || trimmed(line.substr(0, colon)) != key)
                continue;
            const std::string name = foldedSpaces(trimmed(line.substr(colon + 1)));
            if (!name.empty())
                return name;
        }
    }
    return {};
}

const std::string& thisMachineProcessorName()
{
    // A function-local static is initialised once, thread-safely, on first use, so the file is
    // read at most once per process.
    static const std::string name = [] {
        std::ifstream file("/proc/cpuinfo");
        const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        std::string found = processorModelName(text);
        return found.empty() ? QSysInfo::currentCpuArchitecture().toStdString() : found;
    }();
    return name;
}

} // namespace orvane
