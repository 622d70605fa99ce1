#include "Components/ShareBar.h"

#include "Components/UnitShare.h"

namespace larkvale {

ShareBar::ShareBar(std::string id_, std::string label_, std::string value_, double share_,
                   ColorToken color_)
    : id(std::move(id_)), label(std::move(label_)), value(std::move(value_)),
      share(unitShare(share_)), color(color_) {}

PurposeShareEntry::PurposeShareEntry(std::optional<std::string> id_, PurposeFill fill_,
                                     std::string label_, std::string value_, double fraction_)
    : id(id_ ? std::move(*id_) : label_), fill(fill_), label(std::move(label_)),
      value(std::move(value_)), fraction(std::isfinite(fraction_) ? fraction_ : 0) {}

namespace PurposeShareGeometry {

namespace {

double positiveSum(const std::vector<PurposeShareEntry>& entries) {
    double sum = 0;
    for (const auto& entry : entries) {
        sum += nonNegativeWeight(entry.fraction);
    }
    return sum;
}

double widthGiven(const PurposeShareEntry& entry, double sum, std::size_t count, double total) {
    if (count == 0 || !(sum > 0) || !std::isfinite(sum)) {
        return 0;
    }
    const double room = total - static_cast<double>(count - 1) * gap;
    const double w = nonNegativeWeight(entry.fraction) / sum * room;
    return w > minimumSegmentWidth ? w : minimumSegmentWidth;
}

} // namespace

double width(const PurposeShareEntry& entry, const std::vector<PurposeShareEntry>& entries,
             double total) {
    return widthGiven(entry, positiveSum(entries), entries.size(), total);
}

std::vector<Segment> segments(const std::vector<PurposeShareEntry>& entries, double total) {
    const double sum = positiveSum(entries);
    std::vector<Segment> result;
    result.reserve(entries.size());
    double x = 0;
    for (const auto& entry : entries) {
        const double w = widthGiven(entry, sum, entries.size(), total);
        result.push_back(Segment{x, w});
        x += w + gap;
    }
    return result;
}

} // namespace PurposeShareGeometry

} // namespace larkvale
