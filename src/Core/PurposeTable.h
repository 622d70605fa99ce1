#pragma once

#include "Core/PurposeEntry.h"
#include "Platform/JsonWriter.h"

#include <boost/json/object.hpp>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace larkvale {

/// Purpose rows by application display name and by web host, every key normalized by
/// key(). Ordered maps, so iteration and the file form never depend on a hash order.
class PurposeTable {
public:
    using Rows = std::map<std::string, PurposeEntry, std::less<>>;
    using Row = std::pair<std::string, PurposeEntry>;

    /// The empty table.
    PurposeTable() = default;
    /// Every key normalized. When two keys normalize alike the later row in its list wins.
    PurposeTable(const std::vector<Row>& apps, const std::vector<Row>& hosts);

    static const PurposeTable& empty();

    /// Trimmed of whitespace and newlines, lower-cased (Unicode, locale-independent) and
    /// composed (NFC), so canonically equivalent names find the same row. Inner spaces stay.
    static std::string key(std::string_view name);

    const Rows& apps() const { return apps_; }
    const Rows& hosts() const { return hosts_; }

    /// The row of the normalized name; no partial matching.
    std::optional<PurposeEntry> appEntry(const std::optional<std::string>& app) const;
    /// The row of the host or, failing that, of its nearest parent domain of at least two
    /// labels: a.b.example.com tries itself, b.example.com, then example.com. A host of one
    /// label is never looked up, and empty labels (doubled or outer dots) are ignored.
    std::optional<PurposeEntry> hostEntry(const std::optional<std::string>& host) const;

    /// Both tables' rows; where both hold a key, the row of `overrides` replaces this one's
    /// whole.
    PurposeTable overlaid(const PurposeTable& overrides) const;

    /// The host row's flag when the host has a row (even when false), else the app row's.
    bool isMusic(const std::optional<std::string>& app,
                 const std::optional<std::string>& host) const;
    /// The app row's flag; hosts are not consulted.
    bool isKeepAwake(const std::optional<std::string>& app) const;

    /// {"apps":{...},"hosts":{...}}, rows in key order.
    void encode(JsonWriter& writer) const;
    /// Both keys optional. Of two members whose names normalize alike, the later in the
    /// file wins. A row that cannot be read fails the whole table (Json::DecodingError).
    static PurposeTable decode(const boost::json::object& record);

    bool operator==(const PurposeTable&) const = default;

private:
    Rows apps_;
    Rows hosts_;
};

} // namespace larkvale
