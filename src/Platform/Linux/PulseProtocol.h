#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace larkvale {

/// The sound server's native protocol as far as the audio adapter needs it: packets of typed
/// values ("tag structs") and the three stream and source lists it reads.
namespace PulseProtocol {

/// The version we speak; the connection uses the lower of ours and the server's.
inline constexpr std::uint32_t ourVersion = 35;
inline constexpr std::uint32_t versionMask = 0xFFFF;
inline constexpr std::size_t cookieLength = 256;
inline constexpr std::size_t headerLength = 20;
/// The largest packet taken from a server (what its own clients accept).
inline constexpr std::uint32_t maximumPacketLength = 16 * 1024 * 1024;
inline constexpr std::uint32_t controlChannel = 0xFFFFFFFF;
inline constexpr std::uint32_t invalidIndex = 0xFFFFFFFF;

enum Command : std::uint32_t {
    error = 0,
    reply = 2,
    auth = 8,
    setClientName = 9,
    getSourceInfoList = 24,
    getSinkInputInfoList = 30,
    getSourceOutputInfoList = 32,
    subscribe = 35,
    subscribeEvent = 66,
};

/// Subscription mask bits: sources, playback streams, recording streams.
inline constexpr std::uint32_t sourceChanges = 0x0002;
inline constexpr std::uint32_t playbackChanges = 0x0004;
inline constexpr std::uint32_t recordingChanges = 0x0008;

/// Builds one packet's payload.
class Writer {
public:
    Writer& u32(std::uint32_t value);
    Writer& text(std::string_view value);
    Writer& bytes(std::string_view value);
    Writer& properties(const std::map<std::string, std::string>& properties);

    /// The packet: the control channel's header, then the payload.
    std::string packet() const;

private:
    std::string payload_;
};

/// Reads one packet's payload; every read checks its type and length first, and a failed read
/// leaves the reader failed, so a malformed packet is refused as a whole.
class Reader {
public:
    explicit Reader(std::string_view payload) : rest_(payload) {}

    std::optional<std::uint32_t> u32();
    std::optional<std::uint8_t> u8();
    /// A string, or an empty optional for the null string; a failed read sets `failed()`.
    std::optional<std::string> text();
    std::optional<bool> boolean();
    /// The property list, each value without its terminating zero.
    std::optional<std::map<std::string, std::string>> properties();
    /// Skips one value of the given tag ('t' strings may also be null).
    bool skip(char tag);
    bool skipAll(std::string_view tags);

    bool atEnd() const { return rest_.empty(); }
    bool failed() const { return failed_; }

private:
    bool take(std::size_t count, std::string_view& out);
    bool expect(char tag);
    bool fail();

    std::string_view rest_;
    bool failed_ = false;
};

/// One stream (playback: sink input; recording: source output) as the adapter sees it.
struct StreamEntry {
    std::uint32_t index = 0;
    /// The source a recording takes from; `invalidIndex` for playback.
    std::uint32_t source = invalidIndex;
    std::map<std::string, std::string> properties;
    bool corked = false;
};

/// The packet header's length field, or nothing when the header is not of a control packet
/// the adapter can take.
std::optional<std::uint32_t> payloadLength(std::string_view header, bool& control);

/// The entries of a list reply (what follows its command and tag), or nothing when the reply
/// does not parse at the connection's `version`.
std::optional<std::vector<StreamEntry>> playbackStreams(Reader& reader, std::uint32_t version);
std::optional<std::vector<StreamEntry>> recordingStreams(Reader& reader, std::uint32_t version);
/// The indexes of the sources that are monitors (what a sink plays).
std::optional<std::vector<std::uint32_t>> monitorSources(Reader& reader, std::uint32_t version);

} // namespace PulseProtocol

} // namespace larkvale
