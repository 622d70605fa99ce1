#include "Components/TableRow.h"

namespace larkvale {

bool operator==(const TableRow& a, const TableRow& b) {
    const bool sameNotice = a.notice.has_value() == b.notice.has_value() &&
                            (!a.notice || a.notice->showsSameAs(*b.notice));
    return a.id == b.id && a.timestamp == b.timestamp && a.title == b.title &&
           a.subtitle == b.subtitle && sameNotice && a.duration == b.duration &&
           a.rowType == b.rowType && a.activity == b.activity && a.totals == b.totals &&
           a.details == b.details && a.actions == b.actions;
}

TableRowShape TableRowShape::of(const TableRow& row) {
    TableRowShape shape;
    const bool hasDetails = !row.details.empty();
    shape.subtitleLine = row.subtitle || row.notice || hasDetails;
    shape.noticeSeparator = row.subtitle && row.notice;
    shape.toggle = hasDetails;
    shape.toggleSeparator = hasDetails && (row.subtitle || row.notice);
    shape.strip = !row.activity.empty();
    shape.activityLine = shape.strip || row.totals.has_value();
    shape.secondBlock = shape.subtitleLine || shape.activityLine;
    return shape;
}

} // namespace larkvale
