#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace orvane {

// Folds one field into a running hash, in the order the fields are declared.
inline void hashCombine(std::size_t& seed, std::size_t value)
{
    seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
}

inline void hashField(std::size_t& seed, double value)
{
    // 0.0 and -0.0 compare equal, so they must hash alike.
    hashCombine(seed, std::hash<double>{}(value == 0.0 ? 0.0 : value));
}

inline void hashField(std::size_t& seed, std::int64_t value)
{
    hashCombine(seed, std::hash<std::int64_t>{}(value));
}

inline void hashField(std::size_t& seed, const std::string& value)
{
    hashCombine(seed, std::hash<std::string>{}(value));
}

// A list contributes its length and then each element.
inline void hashField(std::size_t& seed, const std::vector<std::int64_t>& values)
{
    hashCombine(seed, values.size());
    for (std::int64_t value : values) hashField(seed, value);
}

} // namespace orvane
