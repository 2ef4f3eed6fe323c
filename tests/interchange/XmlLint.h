#pragma once

#include <filesystem>
#include <string>

// Checking the timeline documents with xmllint.
namespace orvane {

// Runs xmllint on a document; empty when it passes, else what xmllint said.
std::string xmllintComplaint(const std::string& document, const std::string& extraArguments);

// The FCPXML 1.11 DTD the documents are validated against, beside the source tree.
std::filesystem::path fcpxmlDtd();

} // namespace orvane
