#pragma once

#include <string>

// Running the command-line tools tests make and read their material with.
namespace orvane::testsupport {

// `text` in single quotes for the shell, with its own single quotes kept.
std::string quoted(const std::string& text);

// Runs a shell command line; its exit status, or -1 when it did not exit.
int shell(const std::string& command);

// What a shell command line writes to its standard output.
std::string commandOutput(const std::string& command);

// True when `name` is a command on PATH.
bool commandAvailable(const std::string& name);

} // namespace orvane::testsupport
