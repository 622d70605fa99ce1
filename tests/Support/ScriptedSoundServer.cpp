#include "Support/ScriptedSoundServer.h"

#include "Platform/Linux/PulseProtocol.h"

#include <cerrno>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace larkvale::Support {

namespace Protocol = PulseProtocol;

namespace {

// An unanswerable tag: the client counts its own from 0.
constexpr std::uint32_t strayTag = 0xFFFFFFF0;

bool readFully(int socket, char* into, std::size_t count) {
    while (count > 0) {
        const ssize_t read = ::recv(socket, into, count, 0);
        if (read < 0 && errno == EINTR) {
            continue;
        }
        if (read <= 0) {
            return false;
        }
        into += read;
        count -= static_cast<std::size_t>(read);
    }
    return true;
}

bool writeFully(int socket, const char* from, std::size_t count,
                std::atomic<std::size_t>* written = nullptr) {
    while (count > 0) {
        const ssize_t sent = ::send(socket, from, count, MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR) {
            continue;
        }
        if (sent <= 0) {
            return false;
        }
        from += sent;
        count -= static_cast<std::size_t>(sent);
        if (written != nullptr) {
            *written += static_cast<std::size_t>(sent);
        }
    }
    return true;
}

} // namespace

ScriptedSoundServer::ScriptedSoundServer() {
    listener_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    socket_.copy(address.sun_path, sizeof(address.sun_path) - 1);
    if (listener_ < 0 ||
        ::bind(listener_, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 ||
        ::listen(listener_, 4) != 0) {
        problem_ = "the scripted sound server could not listen on " + socket_;
        return;
    }
    thread_ = std::thread([this] { serve(); });
}

ScriptedSoundServer::~ScriptedSoundServer() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
        // Wakes the thread from a blocking accept, read or write.
        ::shutdown(listener_, SHUT_RDWR);
        if (client_ >= 0) {
            ::shutdown(client_, SHUT_RDWR);
        }
    }
    changed_.notify_all();
    if (thread_.joinable()) {
        thread_.join();
    }
    if (client_ >= 0) {
        ::close(client_);
    }
    if (listener_ >= 0) {
        ::close(listener_);
    }
}

void ScriptedSoundServer::send(std::string bytes) {
    {
        const std::lock_guard lock(mutex_);
        queued_.push_back(std::move(bytes));
    }
    changed_.notify_all();
}

void ScriptedSoundServer::waitUntilWritten(std::size_t count) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return written_ >= count || stopping_; });
}

std::string ScriptedSoundServer::ignoredPackets(std::size_t count, std::size_t payloadBytes) {
    Protocol::Writer writer;
    writer.u32(Protocol::reply).u32(strayTag);
    std::string packet = writer.packet();
    // The tag struct ends after the tag; what follows is padding nobody reads.
    packet.resize(Protocol::headerLength + payloadBytes, '\0');
    packet[3] = static_cast<char>(payloadBytes & 0xFF);
    packet[2] = static_cast<char>((payloadBytes >> 8) & 0xFF);
    packet[1] = static_cast<char>((payloadBytes >> 16) & 0xFF);
    packet[0] = static_cast<char>((payloadBytes >> 24) & 0xFF);
    std::string packets;
    packets.reserve(packet.size() * count);
    for (std::size_t i = 0; i < count; ++i) {
        packets += packet;
    }
    return packets;
}

std::string ScriptedSoundServer::header(std::uint32_t length) {
    std::string packet = ignoredPackets(1, 10).substr(0, Protocol::headerLength);
    for (int i = 0; i < 4; ++i) {
        packet[static_cast<std::size_t>(3 - i)] = static_cast<char>((length >> (8 * i)) & 0xFF);
    }
    return packet;
}

void ScriptedSoundServer::serve() {
    const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    {
        const std::lock_guard lock(mutex_);
        if (client < 0 || stopping_) {
            if (client >= 0) {
                ::close(client);
            }
            return;
        }
        client_ = client;
    }
    if (!answerUntilListed(client)) {
        return;
    }
    while (true) {
        std::string next;
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [&] { return stopping_ || !queued_.empty(); });
            if (stopping_) {
                return;
            }
            next = std::move(queued_.front());
            queued_.pop_front();
        }
        // In pieces, so the waiting test hears of progress while the client reads.
        constexpr std::size_t piece = 64 * 1024;
        for (std::size_t at = 0; at < next.size(); at += piece) {
            if (!writeFully(client, next.data() + at, std::min(piece, next.size() - at),
                            &written_)) {
                return;
            }
            // Under the lock, so a waiter between its check and its wait hears of it.
            { const std::lock_guard lock(mutex_); }
            changed_.notify_all();
        }
    }
}

// The handshake and the first reading of the lists, answered as a server with nothing
// playing and nothing recording.
bool ScriptedSoundServer::answerUntilListed(int client) {
    while (true) {
        std::string header(Protocol::headerLength, '\0');
        if (!readFully(client, header.data(), header.size())) {
            return false;
        }
        bool control = false;
        const auto length = Protocol::payloadLength(header, control);
        if (!length) {
            return false;
        }
        std::string payload(*length, '\0');
        if (!readFully(client, payload.data(), payload.size())) {
            return false;
        }
        Protocol::Reader reader(payload);
        const auto command = reader.u32();
        const auto tag = reader.u32();
        if (!command || !tag) {
            return false;
        }
        Protocol::Writer answer;
        answer.u32(Protocol::reply).u32(*tag);
        if (*command == Protocol::auth) {
            answer.u32(Protocol::ourVersion);
        } else if (*command == Protocol::setClientName) {
            answer.u32(1);
        }
        const std::string packet = answer.packet();
        if (!writeFully(client, packet.data(), packet.size())) {
            return false;
        }
        if (*command == Protocol::getSourceOutputInfoList) {
            return true;
        }
    }
}

} // namespace larkvale::Support
