#include "Core/PurposeTable.h"

#include "Platform/Json.h"
#include "Platform/Text.h"

namespace larkvale {

namespace {

std::optional<PurposeEntry> lookUp(const PurposeTable::Rows& rows, std::string_view key) {
    const auto found = rows.find(key);
    if (found == rows.end()) {
        return std::nullopt;
    }
    return found->second;
}

void insertNormalized(PurposeTable::Rows& rows, std::string_view name, PurposeEntry entry) {
    rows.insert_or_assign(PurposeTable::key(name), std::move(entry));
}

PurposeTable::Rows normalized(const std::vector<PurposeTable::Row>& rows) {
    PurposeTable::Rows result;
    for (const auto& [name, entry] : rows) {
        insertNormalized(result, name, entry);
    }
    return result;
}

// Members in file order, so that of two names that normalize alike the later one wins.
PurposeTable::Rows decodeRows(const boost::json::object& record, std::string_view key) {
    PurposeTable::Rows rows;
    if (const auto* object = Json::optionalObject(record, key)) {
        for (const auto& member : *object) {
            insertNormalized(rows, std::string_view(member.key().data(), member.key().size()),
                             PurposeEntry::decode(Json::object(member.value())));
        }
    }
    return rows;
}

void encodeRows(JsonWriter& writer, std::string_view key, const PurposeTable::Rows& rows) {
    writer.key(key).beginObject();
    for (const auto& [name, entry] : rows) {
        writer.key(name);
        entry.encode(writer);
    }
    writer.endObject();
}

} // namespace

PurposeTable::PurposeTable(const std::vector<Row>& apps, const std::vector<Row>& hosts)
    : apps_(normalized(apps)), hosts_(normalized(hosts)) {}

const PurposeTable& PurposeTable::empty() {
    static const PurposeTable table;
    return table;
}

std::string PurposeTable::key(std::string_view name) {
    return Text::nfc(Text::lowercased(Text::trimmed(Text::sanitizedUtf8(name))));
}

std::optional<PurposeEntry> PurposeTable::appEntry(const std::optional<std::string>& app) const {
    if (!app) {
        return std::nullopt;
    }
    return lookUp(apps_, key(*app));
}

std::optional<PurposeEntry> PurposeTable::hostEntry(const std::optional<std::string>& host) const {
    if (!host) {
        return std::nullopt;
    }
    // Re-joined without empty labels, every parent domain is a suffix of `joined`; the
    // offsets where its labels start are kept, most specific first.
    const auto normalizedHost = key(*host);
    std::string joined;
    std::vector<std::size_t> labelStarts;
    std::size_t begin = 0;
    while (begin <= normalizedHost.size()) {
        auto end = normalizedHost.find('.', begin);
        if (end == std::string::npos) {
            end = normalizedHost.size();
        }
        if (end > begin) {
            if (!joined.empty()) {
                joined += '.';
            }
            labelStarts.push_back(joined.size());
            joined.append(normalizedHost, begin, end - begin);
        }
        begin = end + 1;
    }
    // Stop before the last label: a bare top-level label is never a row.
    for (std::size_t i = 0; i + 1 < labelStarts.size(); ++i) {
        if (auto entry = lookUp(hosts_, std::string_view(joined).substr(labelStarts[i]))) {
            return entry;
        }
    }
    return std::nullopt;
}

PurposeTable PurposeTable::overlaid(const PurposeTable& overrides) const {
    // Both key sets are normalized already; normalizing again would change nothing.
    PurposeTable result = *this;
    for (const auto& [name, entry] : overrides.apps_) {
        result.apps_.insert_or_assign(name, entry);
    }
    for (const auto& [name, entry] : overrides.hosts_) {
        result.hosts_.insert_or_assign(name, entry);
    }
    return result;
}

bool PurposeTable::isMusic(const std::optional<std::string>& app,
                           const std::optional<std::string>& host) const {
    if (const auto hostRow = hostEntry(host)) {
        return hostRow->isMusic();
    }
    const auto appRow = appEntry(app);
    return appRow && appRow->isMusic();
}

bool PurposeTable::isKeepAwake(const std::optional<std::string>& app) const {
    const auto appRow = appEntry(app);
    return appRow && appRow->isKeepAwake();
}

void PurposeTable::encode(JsonWriter& writer) const {
    writer.beginObject();
    encodeRows(writer, "apps", apps_);
    encodeRows(writer, "hosts", hosts_);
    writer.endObject();
}

PurposeTable PurposeTable::decode(const boost::json::object& record) {
    PurposeTable table;
    table.apps_ = decodeRows(record, "apps");
    table.hosts_ = decodeRows(record, "hosts");
    return table;
}

} // namespace larkvale
