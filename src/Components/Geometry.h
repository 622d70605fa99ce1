#pragma once

namespace larkvale {

/// Points in the view's own coordinates, y growing downward.
struct Point {
    double x = 0;
    double y = 0;

    friend constexpr bool operator==(const Point&, const Point&) = default;
};

struct Size {
    double width = 0;
    double height = 0;

    friend constexpr bool operator==(const Size&, const Size&) = default;
};

struct Rect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    constexpr double minX() const { return x; }
    constexpr double maxX() const { return x + width; }
    constexpr double minY() const { return y; }
    constexpr double maxY() const { return y + height; }
    constexpr bool isEmpty() const { return !(width > 0) || !(height > 0); }

    friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

struct LineSegment {
    Point from;
    Point to;

    friend constexpr bool operator==(const LineSegment&, const LineSegment&) = default;
};

} // namespace larkvale
