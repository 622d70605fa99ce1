#include "Platform/Linux/PulseAudioHardware.h"

#include "Platform/MainQueue.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <mutex>
#include <pulse/pulseaudio.h>
#include <set>

namespace larkvale {

namespace {

// Recording streams get ids of their own, apart from the playback streams' indexes.
constexpr AudioObjectID recordingBit = 0x80000000U;

std::optional<std::string> property(const pa_proplist* properties, const char* key) {
    const char* value = pa_proplist_gets(properties, key);
    return value != nullptr && *value != '\0' ? std::optional<std::string>(value) : std::nullopt;
}

std::optional<std::int32_t> pidProperty(const pa_proplist* properties) {
    const auto text = property(properties, PA_PROP_APPLICATION_PROCESS_ID);
    std::int32_t pid = 0;
    if (!text ||
        std::from_chars(text->data(), text->data() + text->size(), pid).ec != std::errc{} ||
        pid <= 0) {
        return std::nullopt;
    }
    return pid;
}

} // namespace

// Shared by the owner (main thread) and libpulse's thread. Everything named `pulse...` is
// touched only on libpulse's thread or under its lock; `streams`, `lists` only on the main
// thread (the libpulse thread posts changes there).
struct PulseAudioHardware::Server : std::enable_shared_from_this<Server> {
    MainQueue& mainQueue;
    std::string address;
    pa_threaded_mainloop* pulseLoop = nullptr;
    pa_context* pulseContext = nullptr;
    // A reading of the three lists: monitors first, so recordings of them can be left out.
    std::set<std::uint32_t> pulseMonitors;
    std::vector<Stream> pulseStreams;
    bool pulseReading = false;
    bool pulseChangedWhileReading = false;
    std::atomic<bool> connected{false};

    std::optional<std::vector<Stream>> streams;
    std::uint64_t lists = 0;

    Server(MainQueue& queue, std::string serverAddress)
        : mainQueue(queue), address(std::move(serverAddress)) {}

    void start() {
        pulseLoop = pa_threaded_mainloop_new();
        if (pulseLoop == nullptr) {
            return;
        }
        pa_threaded_mainloop_lock(pulseLoop);
        connect();
        pa_threaded_mainloop_unlock(pulseLoop);
        pa_threaded_mainloop_start(pulseLoop);
    }

    void stop() {
        if (pulseLoop == nullptr) {
            return;
        }
        pa_threaded_mainloop_stop(pulseLoop);
        dropContext();
        pa_threaded_mainloop_free(pulseLoop);
        pulseLoop = nullptr;
    }

    // Under the loop's lock (or before the loop runs).
    void connect() {
        dropContext();
        pulseContext = pa_context_new(pa_threaded_mainloop_get_api(pulseLoop), "Larkvale");
        if (pulseContext == nullptr) {
            return;
        }
        pa_context_set_state_callback(pulseContext, &Server::stateChanged, this);
        pa_context_set_subscribe_callback(pulseContext, &Server::serverChanged, this);
        pa_context_connect(pulseContext, address.empty() ? nullptr : address.c_str(),
                           PA_CONTEXT_NOAUTOSPAWN, nullptr);
    }

    void dropContext() {
        if (pulseContext != nullptr) {
            pa_context_set_state_callback(pulseContext, nullptr, nullptr);
            pa_context_set_subscribe_callback(pulseContext, nullptr, nullptr);
            pa_context_disconnect(pulseContext);
            pa_context_unref(pulseContext);
            pulseContext = nullptr;
        }
        pulseReading = false;
        connected = false;
    }

    // From the main thread when a read finds the server gone; whether it tried anew (not
    // while a connection is still under way).
    bool reconnect() {
        if (pulseLoop == nullptr) {
            return false;
        }
        pa_threaded_mainloop_lock(pulseLoop);
        const auto state =
            pulseContext != nullptr ? pa_context_get_state(pulseContext) : PA_CONTEXT_FAILED;
        const bool tries = !PA_CONTEXT_IS_GOOD(state);
        if (tries) {
            connect();
        }
        pa_threaded_mainloop_unlock(pulseLoop);
        return tries;
    }

    void post(std::optional<std::vector<Stream>> found) {
        mainQueue.post([weak = weak_from_this(), found = std::move(found)]() mutable {
            if (const auto server = weak.lock()) {
                server->streams = std::move(found);
                ++server->lists;
            }
        });
    }

    static void stateChanged(pa_context* context, void* data) {
        auto* server = static_cast<Server*>(data);
        switch (pa_context_get_state(context)) {
        case PA_CONTEXT_READY:
            server->connected = true;
            pa_operation_unref(pa_context_subscribe(
                context,
                static_cast<pa_subscription_mask_t>(PA_SUBSCRIPTION_MASK_SINK_INPUT |
                                                    PA_SUBSCRIPTION_MASK_SOURCE_OUTPUT |
                                                    PA_SUBSCRIPTION_MASK_SOURCE),
                nullptr, nullptr));
            server->read();
            break;
        case PA_CONTEXT_FAILED:
        case PA_CONTEXT_TERMINATED:
            server->connected = false;
            server->pulseReading = false;
            server->post(std::nullopt);
            break;
        default:
            break;
        }
    }

    static void serverChanged(pa_context*, pa_subscription_event_type_t, std::uint32_t,
                              void* data) {
        static_cast<Server*>(data)->read();
    }

    void read() {
        if (pulseReading) {
            pulseChangedWhileReading = true;
            return;
        }
        pulseReading = true;
        pulseChangedWhileReading = false;
        pulseMonitors.clear();
        pulseStreams.clear();
        pa_operation_unref(pa_context_get_source_info_list(pulseContext, &Server::source, this));
    }

    static void source(pa_context* context, const pa_source_info* info, int eol, void* data) {
        auto* server = static_cast<Server*>(data);
        if (eol < 0) {
            server->readFailed();
        } else if (eol > 0) {
            pa_operation_unref(
                pa_context_get_sink_input_info_list(context, &Server::playback, server));
        } else if (info->monitor_of_sink != PA_INVALID_INDEX) {
            server->pulseMonitors.insert(info->index);
        }
    }

    static void playback(pa_context* context, const pa_sink_input_info* info, int eol, void* data) {
        auto* server = static_cast<Server*>(data);
        if (eol < 0) {
            server->readFailed();
        } else if (eol > 0) {
            pa_operation_unref(
                pa_context_get_source_output_info_list(context, &Server::recording, server));
        } else {
            server->pulseStreams.push_back({info->index,
                                            property(info->proplist, PA_PROP_APPLICATION_ID),
                                            pidProperty(info->proplist), false, info->corked == 0});
        }
    }

    static void recording(pa_context*, const pa_source_output_info* info, int eol, void* data) {
        auto* server = static_cast<Server*>(data);
        if (eol < 0) {
            server->readFailed();
        } else if (eol > 0) {
            server->pulseReading = false;
            server->post(server->pulseStreams);
            if (server->pulseChangedWhileReading) {
                server->read();
            }
        } else if (!server->pulseMonitors.contains(info->source)) {
            server->pulseStreams.push_back({info->index | recordingBit,
                                            property(info->proplist, PA_PROP_APPLICATION_ID),
                                            pidProperty(info->proplist), true, info->corked == 0});
        }
    }

    void readFailed() {
        pulseReading = false;
        post(std::nullopt);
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
