#pragma once

#include <string>

namespace orvane {

// The shortest decimal text that reads back to exactly `value`, always with a digit after the
// point: 0.0, 47.0, 11.4, 21.800000000000004. Identities and labels use this one helper.
std::string doubleText(double value);

} // namespace orvane
