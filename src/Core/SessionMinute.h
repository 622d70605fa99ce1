#pragma once

#include "Core/ContextMetric.h"
#include "Core/FocusedRole.h"
#include "Core/JSONCoding.h"
#include "Platform/Date.h"
#include "Platform/JsonWriter.h"
#include "Platform/Uuid.h"

#include <boost/json/object.hpp>
#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <ranges>
#include <span>
#include <string>

namespace larkvale {

/// One calendar minute of one focus session: the row of the session-minute log. Counts
/// three kinds of samples taken while the session was open: interaction (1 s: the input
/// counters' deltas), focus (5 s: the focused element) and media (15 s: who plays audio or
/// video).
struct SessionMinute {
    static constexpr std::int64_t secondsPerMinute = 60;

    /// The id of the session's "session_start" event.
    Uuid sessionIdentifier;
    /// Local calendar minute, seconds zero.
    Date minuteStart;
    std::string timezone;
    std::string deviceIdentifier;
    std::int64_t interactionSampleCount = 0;
    std::int64_t samplesWithInput = 0;
    /// Modifier presses do not count.
    std::int64_t samplesWithKeyPresses = 0;
    /// Clicks or drags.
    std::int64_t samplesWithPointerActions = 0;
    std::int64_t samplesWithScrollTicks = 0;
    std::int64_t keyPresses = 0;
    std::int64_t modifierPresses = 0;
    std::int64_t clicks = 0;
    std::int64_t drags = 0;
    std::int64_t scrollTicks = 0;
    /// Pointer travel between successive interaction samples, in screen points.
    double mouseDistance = 0;
    std::int64_t pasteboardChanges = 0;
    std::int64_t focusSampleCount = 0;
    std::int64_t samplesWithTextFocus = 0;
    std::int64_t samplesWithContentFocus = 0;
    std::int64_t samplesWithControlFocus = 0;
    /// Negative changes count as 0.
    std::int64_t charactersAdded = 0;
    std::int64_t mediaSampleCount = 0;
    std::int64_t samplesWithForegroundAudio = 0;
    std::int64_t samplesWithForegroundVideo = 0;

    /// The identity of the row with every counter 0; counters are then set by name (twenty
    /// positional integers would invite swapped arguments). Texts are made valid UTF-8 and
    /// otherwise kept, even when empty.
    SessionMinute(Uuid sessionIdentifier, Date minuteStart, const std::string& timezone,
                  const std::string& deviceIdentifier);

    Date minuteEnd() const;
    /// At most a minute's worth of interaction samples.
    std::int64_t observedSeconds() const;
    bool hasInput() const;

    // Shares of the samples of their kind; 0 when there were none.
    double inputShare() const;
    double textFocusShare() const;
    double foregroundAudioShare() const;
    double foregroundVideoShare() const;

    /// The role seen in most focus samples. Ties go to the earlier of text, content,
    /// control, none; none when no count is above zero.
    FocusedRole dominantRole() const;

    /// This row's identity with both rows' counters summed (saturating at the 64-bit
    /// limits).
    SessionMinute adding(const SessionMinute& other) const;

    /// A copy with the counters of every given metric at 0; the three sample counts and
    /// samplesWithInput always survive.
    template <std::ranges::input_range Metrics>
    requires std::same_as<std::ranges::range_value_t<Metrics>, ContextMetric>
        SessionMinute clearing(const Metrics& metrics)
    const {
        SessionMinute row = *this;
        for (const ContextMetric metric : metrics) {
            row.zeroCounters(metric);
        }
        return row;
    }
    SessionMinute clearing(std::initializer_list<ContextMetric> metrics) const {
        return clearing(std::span<const ContextMetric>(metrics.begin(), metrics.size()));
    }

    /// The form a minute of a blocked session is stored in: the identity and the three
    /// sample counts only.
    SessionMinute countsOnly() const;

    /// All 24 keys, zero counters included. Throws JsonEncodingError for a non-finite
    /// mouseDistance.
    void encode(JsonWriter& writer) const;
    /// "sessionIdentifier" and "minuteStart" are required; a missing timezone is the
    /// context's current zone, a missing device identifier empty, a missing counter 0. Throws
    /// Json::DecodingError.
    static SessionMinute decode(const boost::json::object& record,
                                const JSONCoding::DecodingContext& context);

    bool operator==(const SessionMinute&) const = default;

private:
    void zeroCounters(ContextMetric metric);
};

} // namespace larkvale
