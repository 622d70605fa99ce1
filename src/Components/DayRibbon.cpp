#include "Components/DayRibbon.h"

#include <algorithm>
#include <unordered_map>

namespace larkvale::DayRibbonGeometry {

namespace {

double windowSeconds(const DateInterval& window) {
    return std::chrono::duration_cast<Seconds>(window.end - window.start).count();
}

} // namespace

double position(Date date, const DateInterval& window, double width) {
    const double duration = windowSeconds(window);
    if (!(duration > 0)) {
        return 0;
    }
    const double f = std::chrono::duration_cast<Seconds>(date - window.start).count() / duration;
    return std::clamp(f, 0.0, 1.0) * width;
}

Rect rect(const DateInterval& interval, const DateInterval& window, double width, double height) {
    const double x = position(interval.start, window, width);
    return Rect{x, 0, std::max(DayRibbon::minimumWidth, position(interval.end, window, width) - x),
                height};
}

std::vector<FillGroup> fillGroups(const std::vector<DayRibbon::Segment>& segments,
                                  const DateInterval& window, double width, double height) {
    std::vector<FillGroup> groups;
    std::unordered_map<PurposeFill, std::size_t> indexOf;
    for (std::size_t i = 0; i < segments.size(); ++i) {
        const auto& segment = segments[i];
        auto [found, added] = indexOf.emplace(segment.fill, groups.size());
        if (added) {
            groups.push_back(FillGroup{segment.fill, {}, {}});
        }
        auto& group = groups[found->second];
        group.rects.push_back(rect(segment.interval, window, width, height));
        group.segments.push_back(i);
    }
    return groups;
}

std::vector<std::pair<double, double>> merged(const std::vector<Rect>& rects) {
    std::vector<std::pair<double, double>> spans;
    for (const auto& r : rects) {
        spans.emplace_back(r.minX(), r.maxX());
    }
    std::sort(spans.begin(), spans.end());
    std::vector<std::pair<double, double>> result;
    for (const auto& span : spans) {
        if (!result.empty() && span.first <= result.back().second) {
            result.back().second = std::max(result.back().second, span.second);
        } else {
            result.push_back(span);
        }
    }
    return result;
}

Date timeAt(double x, const DateInterval& window, double width) {
    const double duration = windowSeconds(window);
    if (!(width > 0) || !(duration > 0)) {
        return window.start;
    }
    return window.start +
           std::chrono::duration_cast<Date::duration>(Seconds(duration * (x / width)));
}

std::optional<std::size_t> hoveredSegment(const std::vector<DayRibbon::Segment>& segments,
                                          const DateInterval& window, double x, double width) {
    if (!(width > 0)) {
        return std::nullopt;
    }
    const Date t = timeAt(x, window, width);
    // Groups paint in order of their first segment, so the top one at t belongs to the
    // group that first appeared latest; within a group every segment looks the same.
    std::unordered_map<PurposeFill, std::size_t> groupOf;
    std::optional<std::size_t> best;
    std::size_t bestGroup = 0;
    for (std::size_t i = 0; i < segments.size(); ++i) {
        const auto& segment = segments[i];
        const std::size_t group = groupOf.emplace(segment.fill, groupOf.size()).first->second;
        if (segment.interval.start <= t && t < segment.interval.end &&
            (!best || group >= bestGroup)) {
            best = i;
            bestGroup = group;
        }
    }
    return best;
}

Rect outline(const Rect& segment) {
    const double width = std::max(DayRibbon::outlineMinimumWidth, segment.width);
    const double centre = segment.x + segment.width / 2;
    return Rect{centre - width / 2, 0, width, DayRibbon::bandHeight};
}

double labelCentre(const Rect& segment, double labelWidth, double width) {
    const double half = labelWidth / 2;
    const double middle = segment.x + segment.width / 2;
    return std::min(width - half, std::max(half, middle));
}

Rect videoRect(const DateInterval& interval, const DateInterval& window, double width) {
    Rect r = rect(interval, window, width, DayRibbon::videoHeight);
    r.width = std::max(r.width, DayRibbon::videoHeight);
    return r;
}

LabelAlignment labelAlignment(double x, double width) {
    if (x <= 0.03 * width) {
        return LabelAlignment::leading;
    }
    if (x >= 0.97 * width) {
        return LabelAlignment::trailing;
    }
    return LabelAlignment::centred;
}

double labelLeft(double x, double textWidth, double width) {
    switch (labelAlignment(x, width)) {
    case LabelAlignment::leading:
        return x;
    case LabelAlignment::trailing:
        return x - textWidth;
    case LabelAlignment::centred:
        break;
    }
    return x - textWidth / 2;
}

} // namespace larkvale::DayRibbonGeometry
