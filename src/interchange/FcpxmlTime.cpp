/*
 * Builds FCPXML times and format descriptions from a timeline rate, keeping every time an exact
 * fraction of seconds.
 */
#include "FcpxmlTime.h"

#include "DocumentText.h"

#include <numeric>

namespace orvane {

FcpxmlTime frameTime(std::int64_t frames, TimelineRate rate)
{
    // 90 frames at 30000/1001 give 90090/30000s, matching the header's frames × 1001 over fps ×
    // 1000.
    return {frames * rate.denominator(), rate.numerator()};
}

FcpxmlTime operator+(FcpxmlTime a, FcpxmlTime b)
{
    // 1/30s plus 1001/30000s: the lcm is 30000, giving 1000 + 1001 = 2001/30000s. The sum is not
    // reduced.
    const std::int64_t per = std::lcm(a.per, b.per);
    return {a.count * (per / a.per) + b.count * (per / b.per), per};
}

void appendTime(std::string& out, FcpxmlTime time)
{
    appendInteger(out, time.count);
    out += '/';
    appendInteger(out, time.per);
    out += 's';
}

void appendFrameTime(std::string& out, std::int64_t frames, TimelineRate rate)
{
    appendTime(out, frameTime(frames, rate));
}

void appendFormatRate(std::string& out, TimelineRate rate)
{
    if (!rate.ntsc) {
        appendInteger(out, rate.timebase);
        return;
    }
    // Hundredths of a frame a second, rounded: 2398, 2997, 5994.
    appendInteger(out, (rate.timebase * 200000 + 1001) / 2002);
}

void appendFormat(std::string& out, std::string_view id, std::int64_t width, std::int64_t height, TimelineRate rate)
{
    out += "    <format id=\"";
    out += id;
    // The name joins height and rate: 1080 at 30000/1001 gives FFVideoFormat1080p2997.
    out += "\" name=\"FFVideoFormat";
    appendInteger(out, height);
    out += 'p';
    appendFormatRate(out, rate);
    out += "\" frameDuration=\"";
    appendFrameTime(out, 1, rate);
    out += "\" width=\"";
    appendInteger(out, width);
    out += "\" height=\"";
    appendInteger(out, height);
    out += "\"/>\n";
}

} // namespace orvane
