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

// Counts into `written` as it goes, when given.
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

void setLength(std::string& packet, std::uint32_t length) {
    for (std::size_t i = 0; i < 4; ++i) {
        packet[3 - i] = static_cast<char>((length >> (8 * i)) & 0xFF);
    }
}

} // namespace

ScriptedSoundServer::ScriptedSoundServer(std::size_t firstSourcesAnswer)
    : firstSourcesAnswer_(firstSourcesAnswer) {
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
    answerer_ = std::thread([this] { answer(); });
    writer_ = std::thread([this] { write(); });
}

ScriptedSoundServer::~ScriptedSoundServer() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
        // Wakes the threads from a blocking accept, read or write.
        ::shutdown(listener_, SHUT_RDWR);
        if (client_ >= 0) {
            ::shutdown(client_, SHUT_RDWR);
        }
    }
    changed_.notify_all();
    for (std::thread* thread : {&answerer_, &writer_}) {
        if (thread->joinable()) {
            thread->join();
        }
    }
    for (const int socket : {client_, listener_}) {
        if (socket >= 0) {
            ::close(socket);
        }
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
    setLength(packet, static_cast<std::uint32_t>(payloadBytes));
    std::string packets;
    packets.reserve(packet.size() * count);
    for (std::size_t i = 0; i < count; ++i) {
        packets += packet;
    }
    return packets;
}

std::string ScriptedSoundServer::header(std::uint32_t length) {
    std::string packet = ignoredPackets(1, 10).substr(0, Protocol::headerLength);
    setLength(packet, length);
    return packet;
}

std::string ScriptedSoundServer::streamsChanged() {
    // A new playback stream (facility 2, event 0), number 1.
    return Protocol::Writer().u32(Protocol::subscribeEvent).u32(strayTag).u32(2).u32(1).packet();
}

// Every request answered as a server with no streams would, until the client goes.
void ScriptedSoundServer::answer() {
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
    changed_.notify_all();
    bool sourcesAnswered = false;
    while (true) {
        std::string header(Protocol::headerLength, '\0');
        bool control = false;
        if (!readFully(client, header.data(), header.size())) {
            return;
        }
        const auto length = Protocol::payloadLength(header, control);
        std::string payload(length.value_or(0), '\0');
        if (!length || !readFully(client, payload.data(), payload.size())) {
            return;
        }
        Protocol::Reader reader(payload);
        const auto command = reader.u32();
        const auto tag = reader.u32();
        if (!command || !tag) {
            return;
        }
        Protocol::Writer reply;
        reply.u32(Protocol::reply).u32(*tag);
        if (*command == Protocol::auth) {
            reply.u32(Protocol::ourVersion);
        } else if (*command == Protocol::setClientName) {
            reply.u32(1);
        }
        std::string packet = reply.packet();
        if (*command == Protocol::getSourceInfoList && !sourcesAnswered &&
            firstSourcesAnswer_ > 10) {
            packet = Protocol::Writer().u32(Protocol::error).u32(*tag).packet();
            packet.resize(Protocol::headerLength + firstSourcesAnswer_, '\0');
            setLength(packet, static_cast<std::uint32_t>(firstSourcesAnswer_));
        }
        sourcesAnswered = sourcesAnswered || *command == Protocol::getSourceInfoList;
        const std::lock_guard writing(writeMutex_);
        if (!writeFully(client, packet.data(), packet.size())) {
            return;
        }
    }
}

void ScriptedSoundServer::write() {
    while (true) {
        std::string next;
        int client = -1;
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [&] { return stopping_ || (client_ >= 0 && !queued_.empty()); });
            if (stopping_) {
                return;
            }
            next = std::move(queued_.front());
            queued_.pop_front();
            client = client_;
        }
        const std::lock_guard writing(writeMutex_);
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

} // namespace larkvale::Support
