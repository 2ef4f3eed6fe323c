/*
 * Thin wrappers over std::system and popen. quoted() makes an argument safe to put on a shell
 * line, and commandAvailable builds on both.
 */
#include "ShellCommand.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include <sys/wait.h>

namespace orvane::testsupport {

std::string quoted(const std::string& text)
{
    std::string result = "'";
    for (const char c : text)
        result += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return result + "'";
}

int shell(const std::string& command)
{
    const int status = std::system(command.c_str());
    // A command ended by a signal has no exit status and gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string commandOutput(const std::string& command)
{
    // pclose is the deleter, so the pipe is closed and the child is waited for on every return. If
    // popen fails, the result is an empty string.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    std::string output;
    if (!pipe)
        return output;
    std::array<char, 65536> chunk{};
    while (const std::size_t read = std::fread(chunk.data(), 1, chunk.size(), pipe.get()))
        output.append(chunk.data(), read);
    return output;
}

bool commandAvailable(const std::string& name)
{
    return shell("command -v " + quoted(name) + " >/dev/null 2>&1") == 0;
}

} // namespace orvane::testsupport
