#include "Platform/Linux/PulseProtocol.h"

#include <cstring>

namespace larkvale::PulseProtocol {

namespace {

void putBigEndian(std::string& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out += static_cast<char>((value >> shift) & 0xFF);
    }
}

std::uint32_t bigEndian(std::string_view bytes) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        value = (value << 8) | static_cast<unsigned char>(bytes[i]);
    }
    return value;
}

} // namespace

Writer& Writer::u32(std::uint32_t value) {
    payload_ += 'L';
    putBigEndian(payload_, value);
    return *this;
}

Writer& Writer::text(std::string_view value) {
    payload_ += 't';
    payload_ += value;
    payload_ += '\0';
    return *this;
}

Writer& Writer::bytes(std::string_view value) {
    payload_ += 'x';
    putBigEndian(payload_, static_cast<std::uint32_t>(value.size()));
    payload_ += value;
    return *this;
}

Writer& Writer::properties(const std::map<std::string, std::string>& properties) {
    payload_ += 'P';
    for (const auto& [key, value] : properties) {
        // Values travel with their terminating zero, as the server's own clients send them.
        const std::string stored = value + '\0';
        text(key).u32(static_cast<std::uint32_t>(stored.size())).bytes(stored);
    }
    payload_ += 'N';
    return *this;
}

std::string Writer::packet() const {
    std::string out;
    putBigEndian(out, static_cast<std::uint32_t>(payload_.size()));
    putBigEndian(out, controlChannel);
    putBigEndian(out, 0);
    putBigEndian(out, 0);
    putBigEndian(out, 0);
    return out + payload_;
}

bool Reader::fail() {
    failed_ = true;
    rest_ = {};
    return false;
}

bool Reader::take(std::size_t count, std::string_view& out) {
    if (failed_ || rest_.size() < count) {
        return fail();
    }
    out = rest_.substr(0, count);
    rest_.remove_prefix(count);
    return true;
}

bool Reader::expect(char tag) {
    std::string_view found;
    if (!take(1, found)) {
        return false;
    }
    return found[0] == tag || fail();
}

std::optional<std::uint32_t> Reader::u32() {
    std::string_view bytes;
    if (!expect('L') || !take(4, bytes)) {
        return std::nullopt;
    }
    return bigEndian(bytes);
}

std::optional<std::uint8_t> Reader::u8() {
    std::string_view byte;
    if (!expect('B') || !take(1, byte)) {
        return std::nullopt;
    }
    return static_cast<std::uint8_t>(byte[0]);
}

std::optional<std::string> Reader::text() {
    if (!failed_ && !rest_.empty() && rest_[0] == 'N') {
        rest_.remove_prefix(1);
        return std::nullopt;
    }
    if (!expect('t')) {
        return std::nullopt;
    }
    const std::size_t end = rest_.find('\0');
    if (end == std::string_view::npos) {
        fail();
        return std::nullopt;
    }
    std::string value(rest_.substr(0, end));
    rest_.remove_prefix(end + 1);
    return value;
}

std::optional<bool> Reader::boolean() {
    std::string_view found;
    if (!take(1, found)) {
        return std::nullopt;
    }
    if (found[0] == '1' || found[0] == '0') {
        return found[0] == '1';
    }
    fail();
    return std::nullopt;
}

std::optional<std::map<std::string, std::string>> Reader::properties() {
    if (!expect('P')) {
        return std::nullopt;
    }
    std::map<std::string, std::string> properties;
    while (true) {
        const auto key = text();
        if (failed_) {
            return std::nullopt;
        }
        if (!key) {
            return properties;
        }
        const auto length = u32();
        std::string_view declared;
        if (!length || !expect('x') || !take(4, declared) || bigEndian(declared) != *length) {
            fail();
            return std::nullopt;
        }
        std::string_view value;
        if (!take(*length, value)) {
            return std::nullopt;
        }
        if (!value.empty() && value.back() == '\0') {
            value.remove_suffix(1);
        }
        properties.insert_or_assign(*key, std::string(value));
    }
}

bool Reader::skip(char tag) {
    std::string_view bytes;
    switch (tag) {
    case 'L':
        return u32().has_value();
    case 't':
        text();
        return !failed_;
    case '?':
        return boolean().has_value();
    case 'B':
        return u8().has_value();
    case 'U':
    case 'R':
    case 'r':
        return expect(tag) && take(8, bytes);
    case 'V':
        return expect('V') && take(4, bytes);
    case 'a':
        // Format, channel count, rate.
        return expect('a') && take(6, bytes);
    case 'm':
        return expect('m') && take(1, bytes) && take(static_cast<unsigned char>(bytes[0]), bytes);
    case 'v':
        return expect('v') && take(1, bytes) &&
               take(std::size_t{4} * static_cast<unsigned char>(bytes[0]), bytes);
    case 'P':
        return properties().has_value();
    case 'f':
        // An encoding, then its properties.
        return expect('f') && skip('B') && skip('P');
    default:
        return fail();
    }
}

bool Reader::skipAll(std::string_view tags) {
    for (const char tag : tags) {
        if (!skip(tag)) {
            return false;
        }
    }
    return true;
}

std::optional<std::uint32_t> payloadLength(std::string_view header, bool& control) {
    if (header.size() < headerLength) {
        return std::nullopt;
    }
    const std::uint32_t length = bigEndian(header.substr(0, 4));
    control = bigEndian(header.substr(4, 4)) == controlChannel;
    if (length > maximumPacketLength) {
        return std::nullopt;
    }
    return length;
}

namespace {

// The fields after the stream's index, name, owner module and client, as each version adds
// them. "?" is a boolean.
std::optional<std::vector<StreamEntry>> streams(Reader& reader, std::uint32_t version,
                                                bool recording) {
    std::vector<StreamEntry> entries;
    while (!reader.atEnd()) {
        StreamEntry entry;
        const auto index = reader.u32();
        if (!index || !reader.skipAll("tLL")) {
            return std::nullopt;
        }
        entry.index = *index;
        const auto device = reader.u32();
        if (!device) {
            return std::nullopt;
        }
        if (recording) {
            entry.source = *device;
        }
        if (!reader.skipAll(recording ? "amUUtt" : "amvUUtt") ||
            (!recording && version >= 11 && !reader.skip('?'))) {
            return std::nullopt;
        }
        if (version >= 13) {
            auto properties = reader.properties();
            if (!properties) {
                return std::nullopt;
            }
            entry.properties = std::move(*properties);
        }
        if (version >= 19) {
            const auto corked = reader.boolean();
            if (!corked) {
                return std::nullopt;
            }
            entry.corked = *corked;
        }
        const bool tail = recording ? (version < 22 || reader.skipAll("v???f"))
                                    : ((version < 20 || reader.skipAll("??")) &&
                                       (version < 21 || reader.skip('f')));
        if (!tail) {
            return std::nullopt;
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

} // namespace

std::optional<std::vector<StreamEntry>> playbackStreams(Reader& reader, std::uint32_t version) {
    return streams(reader, version, false);
}

std::optional<std::vector<StreamEntry>> recordingStreams(Reader& reader, std::uint32_t version) {
    return streams(reader, version, true);
}

std::optional<std::vector<std::uint32_t>> monitorSources(Reader& reader, std::uint32_t version) {
    std::vector<std::uint32_t> monitors;
    while (!reader.atEnd()) {
        const auto index = reader.u32();
        if (!index || !reader.skipAll("ttamLv?")) {
            return std::nullopt;
        }
        const auto monitorOf = reader.u32();
        if (!monitorOf || !reader.skipAll("tUtL") || (version >= 13 && !reader.skipAll("PU")) ||
            (version >= 15 && !reader.skipAll("VLLL"))) {
            return std::nullopt;
        }
        if (version >= 16) {
            const auto ports = reader.u32();
            if (!ports) {
                return std::nullopt;
            }
            for (std::uint32_t port = 0; port < *ports; ++port) {
                if (!reader.skipAll("ttL") || (version >= 24 && !reader.skip('L')) ||
                    (version >= 34 && !reader.skipAll("tL"))) {
                    return std::nullopt;
                }
            }
            // The active port's name.
            if (!reader.skip('t')) {
                return std::nullopt;
            }
        }
        if (version >= 22) {
            const auto formats = reader.u8();
            if (!formats) {
                return std::nullopt;
            }
            for (std::uint8_t format = 0; format < *formats; ++format) {
                if (!reader.skip('f')) {
                    return std::nullopt;
                }
            }
        }
        if (*monitorOf != invalidIndex) {
            monitors.push_back(*index);
        }
    }
    return monitors;
}

} // namespace larkvale::PulseProtocol
