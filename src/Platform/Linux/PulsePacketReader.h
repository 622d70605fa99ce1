#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

namespace larkvale {

/// Splits the sound server's connection into packets, a bounded share at a time, so that a
/// peer sending without pause can neither hold the main thread nor make us keep its bytes.
///
/// Bytes arrive in a window of `windowBytes`, and packets are taken from it by offset, in
/// place. A control packet larger than the window is kept only when the caller wants it (the
/// answer it waits for): then it gets a buffer of exactly its declared length, mapped for it
/// alone and given back to the system once it is handled. Any other is passed over without
/// being kept, as is the payload of every other channel (stream data, which this client never
/// asks for). A packet declaring more than the protocol's limit ends the connection.
class PulsePacketReader {
public:
    static constexpr std::size_t windowBytes = 64 * 1024;
    /// What one call reads and hands over at most before it returns to the event loop.
    static constexpr std::size_t bytesPerCall = 64 * 1024;
    static constexpr std::size_t packetsPerCall = 256;

    /// Takes a control packet's payload; false ends the reading (the connection is over).
    using Handler = std::function<bool(std::string_view payload)>;
    /// Whether a control packet larger than the window is to be kept and handled, from the
    /// first `probeBytes` of its payload (its command and tag).
    using Wanted = std::function<bool(std::string_view start)>;
    static constexpr std::size_t probeBytes = 10;

    enum class Outcome {
        /// The socket has nothing more for now.
        drained,
        /// The call's share is used up and more may be waiting: call again after the
        /// event loop has had its turn.
        yielded,
        /// The peer closed the connection, it failed, a packet was over the limit, or the
        /// handler refused one.
        failed,
    };

    /// What the reading has cost since the reader was made, for tests and benchmarks.
    struct Cost {
        std::uint64_t calls = 0;
        std::uint64_t yields = 0;
        std::uint64_t bytes = 0;
        std::uint64_t packets = 0;
        std::size_t mostBytesInACall = 0;
        std::size_t mostPacketsInACall = 0;
        /// The most heldBytes() has been.
        std::size_t mostHeldBytes = 0;
    };

    PulsePacketReader();
    ~PulsePacketReader();
    PulsePacketReader(const PulsePacketReader&) = delete;
    PulsePacketReader& operator=(const PulsePacketReader&) = delete;

    /// Reads from the non-blocking `socket` and hands each whole control packet to
    /// `handle` (a large one only when `wanted`), within the shares above.
    Outcome readFrom(int socket, const Handler& handle, const Wanted& wanted);

    /// Forgets a packet under way and gives back every buffer, for a new connection. Safe
    /// from within `handle`: the buffers go once the call returns.
    void reset();

    const Cost& cost() const { return cost_; }
    /// The memory held for packets now: the window while connected, plus a large packet's
    /// buffer while it arrives.
    std::size_t heldBytes() const;

private:
    struct Large;
    enum class Step { more, yield, drained, stop };

    Step takePackets(const Handler& handle, const Wanted& wanted, std::size_t& packets);
    Step fillLarge(int socket, const Handler& handle, std::size_t& bytes, std::size_t& packets);
    void releaseBuffers();

    char* window_ = nullptr;
    std::size_t begin_ = 0; // the first byte not yet taken
    std::size_t end_ = 0;   // after the last byte received
    // Bytes of a non-control packet still to pass over.
    std::size_t skipping_ = 0;
    Large* large_ = nullptr;
    bool reading_ = false;
    bool resetPending_ = false;
    Cost cost_;
};

} // namespace larkvale
