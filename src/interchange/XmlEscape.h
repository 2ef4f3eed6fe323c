#pragma once

#include <string>
#include <string_view>

namespace orvane {

// Escapes &, <, > and the double quote for XML text and attribute values ("&" first, so the
// entities made by the later steps are not escaped again). Apostrophes, line breaks and non-ASCII
// text stay as they are. Bytes that cannot appear in an XML 1.0 document at all (control
// characters other than tab, line feed and carriage return, U+FFFE, U+FFFF and invalid UTF-8) are
// dropped, so a stray byte in a title or file name never makes a document that no editor opens.
std::string xmlEscape(std::string_view text);

// The same, appended to `out`; the timeline writers build their documents with it.
void appendXmlEscaped(std::string& out, std::string_view text);

} // namespace orvane
