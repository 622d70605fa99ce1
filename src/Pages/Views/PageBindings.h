#pragma once

#include "Core/TrendRange.h"
#include "Platform/Connection.h"
#include "Platform/Published.h"

#include <utility>

namespace larkvale {

class RangePicker;

/// Shows a model's value now and each value it publishes later, for as long as the
/// connection lives.
template <class T, class Show>
[[nodiscard]] Connection showAndFollow(const Published<T>& value, Show show) {
    show(value.value());
    return value.changed.connect(std::move(show));
}

/// Shows `range` chosen in `picker` without writing its binding: the model chose it.
void showRange(RangePicker& picker, TrendRange range);

} // namespace larkvale
