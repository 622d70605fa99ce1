#include "Components/AppUsage.h"

#include "Components/UnitShare.h"

#include <algorithm>

namespace larkvale {

AppUsageRow::AppUsageRow(std::optional<std::string> id_, std::optional<AppIconName> icon_,
                         std::string name_, std::optional<std::string> detail_, PurposeFill fill_,
                         double fraction_, std::string duration_)
    : id(id_ ? std::move(*id_) : name_), icon(std::move(icon_)), name(std::move(name_)),
      detail(std::move(detail_)), fill(fill_), fraction(std::isfinite(fraction_) ? fraction_ : 0),
      duration(std::move(duration_)) {}

AppIconGridItem::AppIconGridItem(std::optional<std::string> id_, std::optional<AppIconName> icon_,
                                 std::string name_)
    : id(id_ ? std::move(*id_) : name_), icon(std::move(icon_)), name(std::move(name_)) {}

namespace AppUsageGeometry {

double barWidth(double trackWidth, double fraction) {
    return std::max(barHeight, trackWidth * unitShare(fraction));
}

double revealDelay(int index) {
    return 0.15 + 0.06 * std::max(0, index);
}

} // namespace AppUsageGeometry

} // namespace larkvale
