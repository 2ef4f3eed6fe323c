/*
 * Checks parseByteSize and byteSizeText against fixed cases. Parsing takes a whole or fractional
 * number with a K, M, G or T suffix in either case, read as powers of 1024, with optional B or iB.
 * Malformed, negative, spaced or overflowing text gives no value. Formatting shows plain bytes
 * below 1 KiB, whole KiB, and MiB or GiB with one decimal.
 */
#include "ByteSize.h"

#include <gtest/gtest.h>

#include <optional>

namespace orvane {
namespace {

constexpr std::uint64_t kKiB = 1024;
constexpr std::uint64_t kMiB = 1024 * kKiB;
constexpr std::uint64_t kGiB = 1024 * kMiB;

TEST(ByteSize, ReadsSizesAsPeopleWriteThem)
{
    // An empty value marks text the parser must refuse, and a value is the exact byte count
    // expected.
    const struct {
        const char* text;
        std::optional<std::uint64_t> bytes;
    } cases[] = {
        {"500M", 500 * kMiB},
        {"4G", 4 * kGiB},
        {"4g", 4 * kGiB},
        {"4GB", 4 * kGiB},
        {"4GiB", 4 * kGiB},
        {"1.5G", 3 * kGiB / 2},
        {"750K", 750 * kKiB},
        {"2T", 2 * 1024 * kGiB},
        {"1048576", kMiB},
        {"0", 0},
        {"12B", 12},
        {"", std::nullopt},
        {"G", std::nullopt},
        {"-1G", std::nullopt},
        {"4X", std::nullopt},
        {"4 G", std::nullopt},
        {"4GG", std::nullopt},
        {"1.2.3M", std::nullopt},
        {"99999999T", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // 1.5G must be exactly 3 × 1073741824 / 2 = 1610612736, so fractions cannot drift.
        // 99999999T is about 1.1e20 bytes, past the 64-bit maximum of about 1.8e19, so it must
        // give no value rather than wrap.
        EXPECT_EQ(parseByteSize(c.text), c.bytes);
    }
}

TEST(ByteSize, WritesSizesInBinaryUnits)
{
    EXPECT_EQ(byteSizeText(0), "0 bytes");
    EXPECT_EQ(byteSizeText(1023), "1023 bytes");
    EXPECT_EQ(byteSizeText(812 * kKiB), "812 KiB");
    // 3 MiB + 400 KiB is 3555328 bytes; 3555328 / 1048576 = 3.390625, shown rounded to one decimal
    // as 3.4.
    EXPECT_EQ(byteSizeText(3 * kMiB + 400 * kKiB), "3.4 MiB");
    EXPECT_EQ(byteSizeText(4 * kGiB), "4.0 GiB");
}

} // namespace
} // namespace orvane
