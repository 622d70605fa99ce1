#pragma once

#include "Algorithm/Efficiency.h"
#include "Algorithm/EfficiencyFeature.h"
#include "Core/ContextMetric.h"
#include "Core/DerivedMinute.h"
#include "Core/Sample.h"

#include <map>
#include <optional>
#include <set>
#include <span>
#include <vector>

/// The two signals of a minute: efficiency and distractedness. A history is the day's
/// minutes before the minute in question, oldest first, with mode, purpose, application and
/// signals set.
namespace larkvale::SignalCalculator {

/// Five shares from 0 to 1: modifier share of all key presses, then key, pointer travel,
/// click and pasteboard rates against their reference rates.
std::map<EfficiencyFeature, double> efficiencyFeatures(const Sample& sample);

/// The purpose's feature weights applied to the sample, clamped to 0 ... 1. None (relevance
/// 0) outside the input modes, without a sample, or when an input counter it reads is
/// switched off.
Efficiency efficiency(const DerivedMinute& minute, const std::optional<Sample>& sample,
                      const std::set<ContextMetric>& disabledMetrics);

/// The 20 most recent minutes, newest first, when none of them is away; otherwise none.
std::optional<std::vector<DerivedMinute>> themeMinutes(std::span<const DerivedMinute> history);

/// 1.0 when fewer than a fifth of the theme shares the minute's purpose, else 0.3 when fewer
/// than a fifth shares its application, else 0. None for an away minute or without a theme.
std::optional<double> outlierScore(const DerivedMinute& minute,
                                   std::span<const DerivedMinute> history);

/// The minute's outlier score plus those of up to nine earlier minutes (back to the first
/// away one), each decayed by 0.8 per minute, halved and clamped to 0 ... 1. None when the
/// minute itself has no outlier score.
std::optional<double> distractedness(const DerivedMinute& minute,
                                     std::span<const DerivedMinute> history);

/// The same from scores already known: `ownScore` is the minute's outlier score and
/// `historyScores[p]` that of history[p] against the minutes before it. Lets a whole day be
/// scored once per minute instead of ten times.
std::optional<double> distractedness(std::optional<double> ownScore,
                                     std::span<const DerivedMinute> history,
                                     std::span<const std::optional<double>> historyScores);

} // namespace larkvale::SignalCalculator
