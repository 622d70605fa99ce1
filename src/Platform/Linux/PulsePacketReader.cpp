#include "Platform/Linux/PulsePacketReader.h"

#include "Platform/Linux/PulseProtocol.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <sys/mman.h>
#include <sys/socket.h>
#include <utility>

namespace larkvale {

namespace Protocol = PulseProtocol;

// A mapping of its own, so that it goes back to the system when unmapped: from the heap, a
// freed block of many megabytes would raise the allocator's thresholds and stay.
struct PulsePacketReader::Large {
    char* data = nullptr;
    std::size_t length = 0;
    std::size_t filled = 0;

    static Large* map(std::size_t length) {
        void* data =
            ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        return data == MAP_FAILED ? nullptr : new Large{static_cast<char*>(data), length, 0};
    }
    ~Large() { ::munmap(data, length); }
};

PulsePacketReader::PulsePacketReader() = default;

PulsePacketReader::~PulsePacketReader() {
    releaseBuffers();
}

std::size_t PulsePacketReader::heldBytes() const {
    return (window_ != nullptr ? windowBytes : 0) + (large_ != nullptr ? large_->length : 0);
}

void PulsePacketReader::reset() {
    begin_ = 0;
    end_ = 0;
    skipping_ = 0;
    if (reading_) {
        resetPending_ = true;
    } else {
        releaseBuffers();
    }
}

void PulsePacketReader::releaseBuffers() {
    delete[] window_;
    window_ = nullptr;
    delete large_;
    large_ = nullptr;
}

PulsePacketReader::Outcome PulsePacketReader::readFrom(int socket, const Handler& handle,
                                                       const Wanted& wanted) {
    if (window_ == nullptr) {
        window_ = new char[windowBytes];
        cost_.mostHeldBytes = std::max(cost_.mostHeldBytes, heldBytes());
    }
    reading_ = true;
    ++cost_.calls;
    std::size_t bytes = 0;
    std::size_t packets = 0;
    Outcome outcome = Outcome::drained;
    while (true) {
        const Step step = large_ != nullptr ? fillLarge(socket, handle, bytes, packets)
                                            : takePackets(handle, wanted, packets);
        if (step == Step::stop || resetPending_) {
            outcome = Outcome::failed;
            break;
        }
        if (step == Step::yield || (step == Step::more && bytes >= bytesPerCall)) {
            outcome = Outcome::yielded;
            break;
        }
        if (step == Step::drained) {
            break;
        }
        if (large_ != nullptr) {
            continue;
        }
        // What is left is the start of a packet: move it to the front, then read after it.
        if (begin_ > 0) {
            std::memmove(window_, window_ + begin_, end_ - begin_);
            end_ -= begin_;
            begin_ = 0;
        }
        const std::size_t want = std::min(windowBytes - end_, bytesPerCall - bytes);
        const ssize_t count = ::recv(socket, window_ + end_, want, MSG_DONTWAIT);
        if (count > 0) {
            end_ += static_cast<std::size_t>(count);
            bytes += static_cast<std::size_t>(count);
            continue;
        }
        if (count < 0 && errno == EINTR) {
            continue;
        }
        outcome = count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) ? Outcome::drained
                                                                         : Outcome::failed;
        break;
    }
    reading_ = false;
    if (resetPending_) {
        resetPending_ = false;
        releaseBuffers();
    }
    cost_.bytes += bytes;
    cost_.packets += packets;
    cost_.yields += outcome == Outcome::yielded ? 1 : 0;
    cost_.mostBytesInACall = std::max(cost_.mostBytesInACall, bytes);
    cost_.mostPacketsInACall = std::max(cost_.mostPacketsInACall, packets);
    return outcome;
}

PulsePacketReader::Step PulsePacketReader::takePackets(const Handler& handle, const Wanted& wanted,
                                                       std::size_t& packets) {
    while (true) {
        if (skipping_ > 0) {
            const std::size_t passed = std::min(skipping_, end_ - begin_);
            begin_ += passed;
            skipping_ -= passed;
            if (skipping_ > 0) {
                return Step::more;
            }
            ++packets; // passed over whole
        }
        const std::string_view available(window_ + begin_, end_ - begin_);
        if (available.size() < Protocol::headerLength) {
            return Step::more;
        }
        if (packets >= packetsPerCall) {
            return Step::yield;
        }
        bool control = false;
        const auto length = Protocol::payloadLength(available, control);
        if (!length) {
            return Step::stop;
        }
        // A large packet's first bytes, its command and tag, tell whether it is wanted.
        const bool large = Protocol::headerLength + *length > windowBytes;
        if (large && control && available.size() < Protocol::headerLength + probeBytes) {
            return Step::more;
        }
        if (!control || (large && !wanted(available.substr(Protocol::headerLength, probeBytes)))) {
            begin_ += Protocol::headerLength;
            skipping_ = *length;
            packets += skipping_ == 0 ? 1 : 0;
            continue;
        }
        if (large) {
            large_ = Large::map(*length);
            if (large_ == nullptr) {
                return Step::stop;
            }
            cost_.mostHeldBytes = std::max(cost_.mostHeldBytes, heldBytes());
            // The window holds less than the packet: all of it is the packet's.
            const std::size_t held = available.size() - Protocol::headerLength;
            std::memcpy(large_->data, available.data() + Protocol::headerLength, held);
            large_->filled = held;
            begin_ = end_;
            return Step::more;
        }
        if (available.size() < Protocol::headerLength + *length) {
            return Step::more;
        }
        ++packets;
        begin_ += Protocol::headerLength + *length;
        if (!handle(available.substr(Protocol::headerLength, *length)) || resetPending_) {
            return Step::stop;
        }
    }
}

PulsePacketReader::Step PulsePacketReader::fillLarge(int socket, const Handler& handle,
                                                     std::size_t& bytes, std::size_t& packets) {
    // Never more than the packet's declared length: what follows it waits in the socket.
    while (large_->filled < large_->length) {
        if (bytes >= bytesPerCall) {
            return Step::yield;
        }
        const std::size_t want = std::min(large_->length - large_->filled, bytesPerCall - bytes);
        const ssize_t count = ::recv(socket, large_->data + large_->filled, want, MSG_DONTWAIT);
        if (count > 0) {
            large_->filled += static_cast<std::size_t>(count);
            bytes += static_cast<std::size_t>(count);
            continue;
        }
        if (count < 0 && errno == EINTR) {
            continue;
        }
        return count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) ? Step::drained : Step::stop;
    }
    const std::unique_ptr<Large> packet(std::exchange(large_, nullptr));
    ++packets;
    return handle(std::string_view(packet->data, packet->length)) ? Step::more : Step::stop;
}

} // namespace larkvale
