/*
 * Writes a document to a per-process file in the temporary directory, runs xmllint on it through a
 * shell pipe with its error stream folded into the output, removes the file and returns what
 * xmllint printed; a second function builds the DTD path from the compile-time source directory.
 */
#include "XmlLint.h"

#include <cstdio>
#include <fstream>
#include <unistd.h>

namespace orvane {

std::string xmllintComplaint(const std::string& document, const std::string& extraArguments)
{
    // The process id keeps parallel test processes apart; calls within one process reuse the same
    // name.
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("orvane-interchange-" + std::to_string(::getpid()) + ".xml");
    std::ofstream(file, std::ios::binary) << document;
    // The path is single-quoted for the shell, while extraArguments goes in as written.
    const std::string command =
        "xmllint --noout " + extraArguments + " '" + file.string() + "' 2>&1";
    std::string output;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
        const int status = ::pclose(pipe);
        // A failing exit that printed nothing still gives a non-empty result.
        if (status != 0 && output.empty()) output = "xmllint exited with status " + std::to_string(status);
    } else {
        output = "could not start xmllint";
    }
    std::filesystem::remove(file);
    return output;
}

std::filesystem::path fcpxmlDtd()
{
    return std::filesystem::path(ORVANE_SOURCE_DIR) / "../shared/formats/FCPXMLv1_11.dtd";
}

} // namespace orvane
