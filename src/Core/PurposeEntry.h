#pragma once

#include "Core/Purpose.h"
#include "Platform/JsonWriter.h"

#include <boost/json/object.hpp>
#include <cstdint>
#include <map>

namespace larkvale {

/// How the time of one application or web host splits across purposes: whole-number
/// percentages per purpose, a share that fits any purpose, and two flags.
class PurposeEntry {
public:
    /// The total the percentages are read against.
    static constexpr std::int64_t wholePercentage = 100;

    /// What an entry is made of, named at each construction
    /// (`PurposeEntry({.percentages = ..., .isKeepAwake = true})`).
    struct Fields {
        std::map<Purpose, std::int64_t> percentages{};
        std::int64_t anyPercentage = 0;
        bool isMusic = false;
        bool isKeepAwake = false;
    };

    /// Keeps only the purposes other than unknown with 1 or more; a negative
    /// `anyPercentage` becomes 0. No upper bound on any value.
    explicit PurposeEntry(const Fields& fields);

    /// 100 percent `purpose` (no percentages at all for unknown).
    static PurposeEntry only(Purpose purpose, bool isMusic);
    /// Fits any purpose: anyPercentage 100 and nothing else.
    static const PurposeEntry& any();

    const std::map<Purpose, std::int64_t>& percentages() const { return percentages_; }
    std::int64_t anyPercentage() const { return anyPercentage_; }
    bool isMusic() const { return isMusic_; }
    /// The application only keeps the computer awake; its display-sleep inhibitor is not
    /// video playback.
    bool isKeepAwake() const { return isKeepAwake_; }

    /// What neither a purpose nor the "any" share claims; 0 once they reach 100, however
    /// large the stored values.
    std::int64_t unknownPercentage() const;
    /// unknownPercentage() for unknown, else the stored value or 0.
    std::int64_t percentage(Purpose purpose) const;

    /// All four keys; "percentages" keyed by purpose raw values in declared order.
    void encode(JsonWriter& writer) const;
    /// Every key optional. A percentage named by no purpose, or any value of the wrong type,
    /// throws Json::DecodingError; "unknown" and values below 1 are dropped.
    static PurposeEntry decode(const boost::json::object& record);

    bool operator==(const PurposeEntry&) const = default;

private:
    std::map<Purpose, std::int64_t> percentages_;
    std::int64_t anyPercentage_;
    bool isMusic_;
    bool isKeepAwake_;
};

} // namespace larkvale
