#pragma once

#include "Algorithm/ActivityLevel.h"
#include "Core/Sample.h"
#include "Core/SessionMinute.h"

#include <cstdint>
#include <span>

/// Coarse classifications of input figures.
namespace larkvale::InputActivity {

/// Key presses against the reference rate: "high" from half of it, "medium" from 15 percent.
ActivityLevel keyboardLevel(const Sample& sample);
/// The largest share of clicks, drags, scroll ticks and pointer travel against their
/// reference rates, levelled as keyboardLevel does.
ActivityLevel mouseLevel(const Sample& sample);

/// More than 5 seconds with input.
bool isActive(const SessionMinute& minute);
/// Counts rows, not distinct minutes: two active rows of one minute count twice.
std::int64_t activeMinuteCount(std::span<const SessionMinute> minutes);

} // namespace larkvale::InputActivity
