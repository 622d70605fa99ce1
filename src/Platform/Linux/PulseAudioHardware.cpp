#include "Platform/Linux/PulseAudioHardware.h"

#include "Platform/Linux/PulsePacketReader.h"
#include "Platform/Linux/PulseProtocol.h"
#include "Platform/MainQueue.h"

#include <QSocketNotifier>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <set>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <utility>

namespace larkvale {

namespace {

namespace Protocol = PulseProtocol;

// Recording streams get ids of their own, apart from the playback streams' indexes.
constexpr AudioObjectID recordingBit = 0x80000000U;
constexpr Seconds replyTimeout{30};

std::optional<std::string> property(const std::map<std::string, std::string>& properties,
                                    const char* key) {
    const auto found = properties.find(key);
    return found != properties.end() && !found->second.empty()
               ? std::optional<std::string>(found->second)
               : std::nullopt;
}

std::optional<std::int32_t> pidProperty(const std::map<std::string, std::string>& properties) {
    const auto text = property(properties, "application.process.id");
    std::int32_t pid = 0;
    if (!text ||
        std::from_chars(text->data(), text->data() + text->size(), pid).ec != std::errc{} ||
        pid <= 0) {
        return std::nullopt;
    }
    return pid;
}

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// Where the session's server listens, in the order its own clients try: the address the
// environment names (local sockets only), then the user's and the system's socket.
std::vector<std::string> socketPaths(const std::string& address) {
    std::vector<std::string> paths;
    const auto add = [&](std::string_view entry) {
        if (entry.starts_with("unix:")) {
            entry.remove_prefix(5);
        }
        if (entry.starts_with('/')) {
            paths.emplace_back(entry);
        }
    };
    if (!address.empty()) {
        add(address);
        return paths;
    }
    const std::string named = environment("PULSE_SERVER");
    for (std::size_t start = 0; start < named.size();) {
        const std::size_t end = std::min(named.find(' ', start), named.size());
        add(std::string_view(named).substr(start, end - start));
        start = end + 1;
    }
    if (const std::string runtime = environment("XDG_RUNTIME_DIR"); !runtime.empty()) {
        paths.push_back(runtime + "/pulse/native");
    }
    paths.emplace_back("/run/pulse/native");
    return paths;
}

// The shared secret a PulseAudio server may ask for; a server that knows the user from the
// socket's credentials, or PipeWire's, takes zeros.
std::string cookie() {
    std::vector<std::string> candidates{environment("PULSE_COOKIE")};
    const std::string config = environment("XDG_CONFIG_HOME");
    const std::string home = environment("HOME");
    candidates.push_back(!config.empty() ? config + "/pulse/cookie"
                                         : (home.empty() ? "" : home + "/.config/pulse/cookie"));
    if (!home.empty()) {
        candidates.push_back(home + "/.pulse-cookie");
    }
    for (const std::string& path : candidates) {
        if (path.empty()) {
            continue;
        }
        std::ifstream file(path, std::ios::binary);
        std::string bytes(Protocol::cookieLength, '\0');
        if (file.read(bytes.data(), static_cast<std::streamsize>(bytes.size())) &&
            file.gcount() == static_cast<std::streamsize>(bytes.size())) {
            return bytes;
        }
    }
    return std::string(Protocol::cookieLength, '\0');
}

int connectedSocket(const std::string& address) {
    for (const std::string& path : socketPaths(address)) {
        sockaddr_un peer{};
        if (path.size() >= sizeof(peer.sun_path)) {
            continue;
        }
        peer.sun_family = AF_UNIX;
        path.copy(peer.sun_path, path.size());
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (fd < 0) {
            return -1;
        }
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&peer), sizeof(peer)) == 0) {
            return fd;
        }
        ::close(fd);
    }
    return -1;
}

} // namespace

// Lives on the main thread: the server's few small packets are read there as they arrive (a
// socket notifier), never waited for, and a flood only a share at a time. `streams` is what
// the reads answer from.
struct PulseAudioHardware::Server : std::enable_shared_from_this<Server> {
    enum class State { disconnected, connecting, ready };
    enum class Step { none, auth, name, sources, playback, recording };

    MainQueue& mainQueue;
    std::string address;
    int socket = -1;
    std::unique_ptr<QSocketNotifier> notifier;
    PulsePacketReader packets;
    State state = State::disconnected;
    std::uint32_t version = 0;
    std::uint32_t nextTag = 0;
    std::uint32_t pendingTag = 0;
    Step pending = Step::none;
    Timer replyDeadline;
    // A reading of the three lists: monitors first, so recordings of them can be left out.
    std::set<std::uint32_t> monitors;
    std::vector<Stream> found;
    bool reading = false;
    bool changedWhileReading = false;
    std::atomic<bool> connected{false};

    std::optional<std::vector<Stream>> streams;
    std::uint64_t lists = 0;

    Server(MainQueue& queue, std::string serverAddress)
        : mainQueue(queue), address(std::move(serverAddress)) {}

    void start() { connect(); }
    void stop() {
        notifier.reset();
        close();
    }

    void close() {
        if (notifier) {
            // Possibly from within its own signal: it goes once that returns.
            notifier->setEnabled(false);
            notifier.release()->deleteLater();
        }
        if (socket >= 0) {
            ::close(socket);
            socket = -1;
        }
        packets.reset();
        state = State::disconnected;
        pending = Step::none;
        replyDeadline.cancel();
        reading = false;
        connected = false;
    }

    void connect() {
        close();
        socket = connectedSocket(address);
        if (socket < 0) {
            post(std::nullopt);
            return;
        }
        state = State::connecting;
        notifier = std::make_unique<QSocketNotifier>(socket, QSocketNotifier::Read);
        QObject::connect(notifier.get(), &QSocketNotifier::activated, [this] { readable(); });
        Protocol::Writer auth;
        auth.u32(Protocol::auth).u32(request(Step::auth)).u32(Protocol::ourVersion).bytes(cookie());
        // Our credentials with the first packet: a PulseAudio server knows its own user by them.
        if (!send(auth.packet(), true)) {
            fail();
        }
    }

    // From the main thread when a read finds the server gone; whether it tried anew (not
    // while a connection is still under way).
    bool reconnect() {
        if (state != State::disconnected) {
            return false;
        }
        connect();
        return true;
    }

    std::uint32_t request(Step step) {
        pending = step;
        pendingTag = nextTag++;
        // A server that stops answering is given up, as its own clients do, and found again
        // by a later read.
        replyDeadline = mainQueue.postAfter(replyTimeout, [weak = weak_from_this()] {
            if (const auto server = weak.lock(); server && server->pending != Step::none) {
                server->fail();
            }
        });
        return pendingTag;
    }

    bool send(const std::string& packet, bool withCredentials = false) {
        iovec part{const_cast<char*>(packet.data()), packet.size()};
        msghdr message{};
        message.msg_iov = &part;
        message.msg_iovlen = 1;
        alignas(cmsghdr) char control[CMSG_SPACE(sizeof(ucred))]{};
        if (withCredentials) {
            message.msg_control = control;
            message.msg_controllen = sizeof(control);
            cmsghdr* header = CMSG_FIRSTHDR(&message);
            header->cmsg_level = SOL_SOCKET;
            header->cmsg_type = SCM_CREDENTIALS;
            header->cmsg_len = CMSG_LEN(sizeof(ucred));
            const ucred credentials{::getpid(), ::getuid(), ::getgid()};
            std::memcpy(CMSG_DATA(header), &credentials, sizeof(credentials));
        }
        // Requests are a few dozen bytes: a socket too full to take one is a server gone
        // wrong, and the connection is given up rather than waited on.
        const ssize_t sent = ::sendmsg(socket, &message, MSG_NOSIGNAL | MSG_DONTWAIT);
        return sent == static_cast<ssize_t>(packet.size());
    }

    // A bounded share of what the server sent; the notifier calls again while more waits.
    void readable() {
        const auto outcome = packets.readFrom(
            socket,
            [this](std::string_view payload) {
                if (!handle(payload)) {
                    fail();
                }
                return socket >= 0;
            },
            [this](std::string_view start) { return answersPendingRequest(start); });
        if (outcome == PulsePacketReader::Outcome::failed && socket >= 0) {
            fail();
        } else if (outcome == PulsePacketReader::Outcome::yielded) {
            // Whole packets may wait in the reader while the socket has nothing new to say:
            // back after the event loop's turn, not at the next byte from the server.
            mainQueue.post([weak = weak_from_this()] {
                if (const auto server = weak.lock(); server && server->socket >= 0) {
                    server->readable();
                }
            });
        }
    }

    // Whether a packet starting so is the answer to the request under way: only that one
    // is worth keeping when it is large.
    bool answersPendingRequest(std::string_view start) const {
        Protocol::Reader reader(start);
        const auto command = reader.u32();
        const auto tag = reader.u32();
        return command && tag && pending != Step::none && *tag == pendingTag &&
               (*command == Protocol::reply || *command == Protocol::error);
    }

    // Whether the connection stays usable after the packet.
    bool handle(std::string_view payload) {
        Protocol::Reader reader(payload);
        const auto command = reader.u32();
        const auto tag = reader.u32();
        if (!command || !tag) {
            return false;
        }
        if (*command == Protocol::subscribeEvent) {
            read();
            return true;
        }
        if ((*command != Protocol::reply && *command != Protocol::error) || *tag != pendingTag ||
            pending == Step::none) {
            return true;
        }
        const Step step = std::exchange(pending, Step::none);
        replyDeadline.cancel();
        if (*command == Protocol::error) {
            if (step == Step::auth || step == Step::name) {
                return false;
            }
            readFailed();
            return true;
        }
        switch (step) {
        case Step::auth: {
            const auto served = reader.u32();
            if (!served) {
                return false;
            }
            version = std::min(*served & Protocol::versionMask, Protocol::ourVersion);
            // Properties and the corked state of streams came with versions 13 and 19.
            if (version < 19) {
                return false;
            }
            Protocol::Writer name;
            name.u32(Protocol::setClientName)
                .u32(request(Step::name))
                .properties({{"application.name", "Larkvale"},
                             {"application.process.id", std::to_string(::getpid())}});
            return send(name.packet());
        }
        case Step::name:
            return ready();
        case Step::sources:
            return sourcesRead(reader);
        case Step::playback:
        case Step::recording:
            return streamsRead(reader, step == Step::recording);
        case Step::none:
            break;
        }
        return true;
    }

    bool ready() {
        state = State::ready;
        connected = true;
        Protocol::Writer subscription;
        // Its acknowledgement carries a tag nothing waits for.
        subscription.u32(Protocol::subscribe)
            .u32(nextTag++)
            .u32(Protocol::playbackChanges | Protocol::recordingChanges | Protocol::sourceChanges);
        if (!send(subscription.packet())) {
            return false;
        }
        read();
        return socket >= 0;
    }

    void read() {
        if (state != State::ready) {
            return;
        }
        if (reading) {
            changedWhileReading = true;
            return;
        }
        reading = true;
        changedWhileReading = false;
        monitors.clear();
        found.clear();
        ask(Protocol::getSourceInfoList, Step::sources);
    }

    void ask(Protocol::Command command, Step step) {
        Protocol::Writer list;
        list.u32(command).u32(request(step));
        if (!send(list.packet())) {
            fail();
        }
    }

    bool sourcesRead(Protocol::Reader& reader) {
        const auto monitorSources = Protocol::monitorSources(reader, version);
        if (!monitorSources) {
            return false;
        }
        monitors.insert(monitorSources->begin(), monitorSources->end());
        ask(Protocol::getSinkInputInfoList, Step::playback);
        return true;
    }

    bool streamsRead(Protocol::Reader& reader, bool recording) {
        const auto entries = recording ? Protocol::recordingStreams(reader, version)
                                       : Protocol::playbackStreams(reader, version);
        if (!entries) {
            return false;
        }
        for (const Protocol::StreamEntry& entry : *entries) {
            // What another output plays, recorded from its monitor, is not input.
            if (recording && monitors.contains(entry.source)) {
                continue;
            }
            found.push_back({recording ? entry.index | recordingBit : entry.index,
                             property(entry.properties, "application.id"),
                             pidProperty(entry.properties), recording, !entry.corked});
        }
        if (!recording) {
            ask(Protocol::getSourceOutputInfoList, Step::recording);
            return true;
        }
        reading = false;
        post(found);
        if (changedWhileReading) {
            read();
        }
        return true;
    }

    void fail() {
        close();
        post(std::nullopt);
    }

    void readFailed() {
        reading = false;
        post(std::nullopt);
    }

    void post(std::optional<std::vector<Stream>> list) {
        mainQueue.post([weak = weak_from_this(), list = std::move(list)]() mutable {
            if (const auto server = weak.lock()) {
                server->streams = std::move(list);
                ++server->lists;
            }
        });
    }
};

PulseAudioHardware::PulseAudioHardware(MainQueue& mainQueue, std::string server)
    : server_(std::make_shared<Server>(mainQueue, std::move(server))) {
    server_->start();
}

PulseAudioHardware::~PulseAudioHardware() {
    server_->stop();
}

std::uint64_t PulseAudioHardware::listsReceived() const {
    return server_->lists;
}

PulseAudioHardware::Reading PulseAudioHardware::reading() const {
    return {server_->packets.cost(), server_->packets.heldBytes()};
}

std::optional<std::vector<AudioObjectID>> PulseAudioHardware::processObjectList() {
    if (!server_->streams) {
        if (!server_->connected) {
            reconnectWhenDue();
        }
        return std::nullopt;
    }
    readsBetweenAttempts_ = 0;
    readsSinceAttempt_ = 0;
    std::vector<AudioObjectID> ids;
    for (const Stream& stream : *server_->streams) {
        ids.push_back(stream.id);
    }
    return ids;
}

void PulseAudioHardware::reconnectWhenDue() {
    // A new connection reads the client configuration and sets up shared memory: while no
    // server answers, it is tried at every read at first, then less and less often.
    if (readsSinceAttempt_ < readsBetweenAttempts_) {
        ++readsSinceAttempt_;
        return;
    }
    if (!server_->reconnect()) {
        return;
    }
    readsSinceAttempt_ = 0;
    readsBetweenAttempts_ =
        std::min(std::max(1, readsBetweenAttempts_ * 2), maximumReadsBetweenAttempts);
}

const PulseAudioHardware::Stream* PulseAudioHardware::find(AudioObjectID process) const {
    if (!server_->streams) {
        return nullptr;
    }
    for (const Stream& stream : *server_->streams) {
        if (stream.id == process) {
            return &stream;
        }
    }
    return nullptr;
}

std::optional<std::string> PulseAudioHardware::processBundleIdentifier(AudioObjectID process) {
    const Stream* stream = find(process);
    return stream != nullptr ? stream->applicationId : std::nullopt;
}

std::optional<std::int32_t> PulseAudioHardware::processPID(AudioObjectID process) {
    const Stream* stream = find(process);
    return stream != nullptr ? stream->pid : std::nullopt;
}

std::optional<std::uint32_t> PulseAudioHardware::processIsRunningOutput(AudioObjectID process) {
    const Stream* stream = find(process);
    return stream != nullptr ? std::optional<std::uint32_t>(!stream->records && stream->running)
                             : std::nullopt;
}

std::optional<std::uint32_t> PulseAudioHardware::processIsRunningInput(AudioObjectID process) {
    const Stream* stream = find(process);
    return stream != nullptr ? std::optional<std::uint32_t>(stream->records && stream->running)
                             : std::nullopt;
}

} // namespace larkvale
