/*
 * Renders a path chain as text, collecting steps from the leaf up and then writing them root
 * first.
 */
#include "JsonPath.h"

#include <vector>

namespace orvane {

std::string JsonPath::text() const
{
    std::vector<const JsonPath*> steps;
    for (const JsonPath* step = this; step->parent_ != nullptr; step = step->parent_) steps.push_back(step);
    if (steps.empty()) return "document";
    std::string out;
    for (auto it = steps.rbegin(); it != steps.rend(); ++it) {
        const JsonPath& step = **it;
        if (step.isIndex_) {
            out += '[' + std::to_string(step.position_) + ']';
        } else {
            // Keys after an earlier step get a dot and indices never do, which gives
            // clips[3].start.
            if (!out.empty()) out += '.';
            out += step.name_;
        }
    }
    return out;
}

} // namespace orvane
