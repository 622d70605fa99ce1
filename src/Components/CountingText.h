#pragma once

#include "Components/Animation.h"
#include "Components/TextStyle.h"

#include <string_view>

namespace larkvale {

/// A number shown as text that counts from what it shows to each new value, fast at first
/// and settling slowly; every value on the way goes through the caller's formatter.
namespace CountingText {

inline constexpr double defaultDuration = 1.4;
inline constexpr TimingCurve curve{0.16, 1.0, 0.3, 1.0};

/// One count of `seconds`.
Animation count(double seconds = defaultDuration);

} // namespace CountingText

/// A page's headline: a large gradient number counting to its value over a small label,
/// both trailing-aligned, or a shimmering block of the number's size while loading.
namespace HeadlineNumber {

/// What the placeholder block is sized after (in the number's style).
inline constexpr std::string_view placeholderText = "0h 00m";
inline constexpr double placeholderCornerRadius = 12;
/// The block leaves this much of the text's height free above and below.
inline constexpr double placeholderInset = 10;
inline constexpr TextStyle labelStyle = TextStyle::font(FontRole::subheadline)
                                            .weighted(FontWeight::medium)
                                            .colored(TextStyles::secondary);

} // namespace HeadlineNumber

} // namespace larkvale
