#include "Algorithm/MediaCoverage.h"

#include <algorithm>
#include <vector>

namespace larkvale::MediaCoverage {

double seconds(MediaStream stream, const DateInterval& interval,
               std::span<const MediaSession> sessions, Date now) {
    std::vector<DateInterval> pieces;
    for (const auto& session : sessions) {
        if (session.stream != stream) {
            continue;
        }
        const DateInterval piece{std::max(interval.start, session.start),
                                 std::min(interval.end, session.endAssumingNow(now))};
        if (piece.start < piece.end) {
            pieces.push_back(piece);
        }
    }
    // Sorted by start, and by end among equal starts, so the order the sessions came in
    // cannot change the sum.
    std::sort(pieces.begin(), pieces.end(), [](const DateInterval& a, const DateInterval& b) {
        return a.start != b.start ? a.start < b.start : a.end < b.end;
    });
    Date cursor = interval.start;
    double total = 0;
    for (const auto& piece : pieces) {
        const Date from = std::max(cursor, piece.start);
        if (from < piece.end) {
            total += Seconds(piece.end - from).count();
            cursor = piece.end;
        }
    }
    return total;
}

} // namespace larkvale::MediaCoverage
