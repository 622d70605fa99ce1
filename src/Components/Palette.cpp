#include "Components/Palette.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace larkvale::Palette {

namespace {

constexpr ColorToken named(SystemColor color) {
    return ColorToken::named(color);
}

// Every raw value is one lower-case word; a label upper-cases the first letter of each word.
template <RawRepresentable E> std::string capitalized(E value) {
    std::string text(rawValue(value));
    bool wordStart = true;
    for (char& c : text) {
        if (c >= 'a' && c <= 'z' && wordStart) {
            c = static_cast<char>(c - 'a' + 'A');
        } else if (c >= 'A' && c <= 'Z' && !wordStart) {
            c = static_cast<char>(c - 'A' + 'a');
        }
        wordStart = c == ' ';
    }
    return text;
}

template <class E, std::size_t N>
ColorToken lookup(const std::array<ColorToken, N>& colors, E value) {
    static_assert(N == caseCount<E>());
    return colors[static_cast<std::size_t>(value)];
}

constexpr std::array<ColorToken, 9> modeColors = {
    named(SystemColor::blue),  named(SystemColor::purple),   named(SystemColor::teal),
    named(SystemColor::brown), named(SystemColor::yellow),   named(SystemColor::red),
    named(SystemColor::gray),  named(SystemColor::tertiary), named(SystemColor::quaternary)};

constexpr std::array<ColorToken, 15> purposeColors = {
    named(SystemColor::blue),   named(SystemColor::pink),     named(SystemColor::indigo),
    named(SystemColor::orange), named(SystemColor::yellow),   named(SystemColor::purple),
    named(SystemColor::teal),   named(SystemColor::cyan),     named(SystemColor::mint),
    named(SystemColor::green),  named(SystemColor::brown),    named(SystemColor::red),
    named(SystemColor::gray),   named(SystemColor::tertiary), named(SystemColor::quaternary)};

constexpr std::array<ColorToken, 4> meterColors = {
    redOrange, named(SystemColor::green), named(SystemColor::purple), named(SystemColor::yellow)};

constexpr std::array<std::string_view, 4> meterLabels = {"Locked-in", "Productivity",
                                                         "Deep in thought", "Chaos"};

constexpr std::array<ColorToken, 3> rowTypeColors = {
    named(SystemColor::blue), named(SystemColor::teal), named(SystemColor::gray)};

} // namespace

std::string label(Mode mode) {
    return capitalized(mode);
}

std::string label(Purpose purpose) {
    return capitalized(purpose);
}

std::string label(Meter meter) {
    return std::string(meterLabels[static_cast<std::size_t>(meter)]);
}

std::string label(TableRowType type) {
    return capitalized(type);
}

ColorToken color(Mode mode) {
    return lookup(modeColors, mode);
}

ColorToken color(Purpose purpose) {
    return lookup(purposeColors, purpose);
}

ColorToken color(Meter meter) {
    return lookup(meterColors, meter);
}

ColorToken color(TableRowType type) {
    return lookup(rowTypeColors, type);
}

ColorToken color(const PurposeFill& fill) {
    switch (fill.kind()) {
    case PurposeFill::Kind::purpose:
        return color(fill.purpose());
    case PurposeFill::Kind::unclear:
        return unclear;
    case PurposeFill::Kind::activity:
        break;
    }
    return activity;
}

} // namespace larkvale::Palette
