#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

/// Spoken texts of compound views: a row that is one accessibility element reads its
/// children's texts in order.
namespace larkvale::AccessibilityText {

/// The children's texts, trimmed, joined with ", ", leaving out blank ones.
std::string combined(const std::vector<std::string>& parts);
std::string combined(std::initializer_list<std::string_view> parts);

} // namespace larkvale::AccessibilityText
