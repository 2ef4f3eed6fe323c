/*
 * Builds the support mailto: link, with the fixed subject and the caller's note percent-encoded as
 * query values.
 */
#include "MailLink.h"

#include "FileUrl.h"

namespace orvane {

std::string supportMailLink(const std::string& note)
{
    return std::string("mailto:") + kSupportAddress + "?subject=" + percentEncodeQueryValue(kSupportSubject) +
           "&body=" + percentEncodeQueryValue(note);
}

} // namespace orvane
