#include "Platform/Linux/PulseAudioHardware.h"

#include "Platform/FileDescriptor.h"
#include "Platform/Linux/PulseProtocol.h"
#include "Platform/Qt/QtMainQueue.h"
#include "Platform/Testing/ManualClock.h"
#include "Platform/Testing/ManualMainQueue.h"
#include "PlatformLinux/ScriptedService.h"
#include "Support/ChildProcess.h"
#include "Support/EventLoop.h"
#include "Support/PrivateBus.h"
#include "Support/ScriptedSoundServer.h"
#include "Support/TemporaryDirectory.h"

#include <QByteArray>
#include <QDBusConnection>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <mutex>
#include <pulse/pulseaudio.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace larkvale {
namespace {

using namespace std::chrono_literals;

constexpr const char* applicationId = "org.larkvale.SoundCheck";

// A PulseAudio server of its own for each test: a null sink for speakers and a null source
// for a microphone, reachable only through its socket in a temporary directory.
class SoundServer {
public:
    Support::TemporaryDirectory directory;
    std::string socket = (directory / "native").string();
    pid_t daemon = -1;
    std::string problem;

    // Whether clients are let in without showing who they are (the session's own server
    // asks, and knows its user by the socket's credentials).
    bool anonymous = true;

    SoundServer() { start(); }
    struct Later {};
    explicit SoundServer(Later) {}
    struct AsksWhoCalls {};
    explicit SoundServer(AsksWhoCalls) : anonymous(false) { start(); }
    // Also follows Bluetooth devices, through the daemon on this stand-in for the system bus.
    struct WithBluetooth {
        std::string systemBus;
    };
    explicit SoundServer(WithBluetooth bluetooth) : systemBus(std::move(bluetooth.systemBus)) {
        start();
    }
    std::string systemBus;

    void start() {
        Support::TemporaryDirectory::put(
            directory / "server.pa",
            "load-module module-native-protocol-unix socket=" + socket +
                (anonymous ? " auth-anonymous=1\n" : "\n") +
                "load-module module-null-sink sink_name=speakers\n"
                "load-module module-null-source source_name=microphone\n" +
                (systemBus.empty() ? "" : "load-module module-bluez5-discover\n"));
        const std::string home = directory.path().string();
        daemon = Support::spawn(
            {"pulseaudio", "-n", "-F", (directory / "server.pa").string(), "--daemonize=no",
             "--exit-idle-time=-1", "--use-pid-file=no",
             // No real-time request: that is a D-Bus call which can stall the start.
             "--realtime=no", "--high-priority=no"},
            Support::environmentWith(
                {"HOME=" + home, "XDG_RUNTIME_DIR=" + home, "XDG_CONFIG_HOME=" + home,
                 // Off the shared session bus: two servers at once
                 // would both claim its name, and one would quit.
                 "DBUS_SESSION_BUS_ADDRESS=unix:path=" + home + "/no-bus",
                 "DBUS_SYSTEM_BUS_ADDRESS=" +
                     (systemBus.empty() ? "unix:path=" + home + "/no-bus" : systemBus)}),
            -1, -1, (directory / "server.log").string());
        if (daemon < 0) {
            problem = "this test needs the pulseaudio server (package pulseaudio) on PATH";
            return;
        }
        // An outside daemon starting up: there is nothing to wait on but its socket.
        for (int tries = 0; tries < 300 && !std::filesystem::exists(socket); ++tries) {
            std::this_thread::sleep_for(20ms);
        }
        // The socket exists before the server serves it: wait until a client gets an answer,
        // so the tests time only the code under test.
        if (!std::filesystem::exists(socket) || !answers(60s)) {
            problem = std::string("pulseaudio did not start") +
                      (systemBus.empty() ? "" : " (Bluetooth needs pulseaudio-module-bluetooth)") +
                      ": " + Support::TemporaryDirectory::contentsOf(directory / "server.log");
        }
    }
    ~SoundServer() { stop(); }
    void stop() { Support::stopProcess(daemon); }
    std::string address() const { return "unix:" + socket; }
    std::string log() const {
        return Support::TemporaryDirectory::contentsOf(directory / "server.log");
    }

    // The ports of the source named `source`, as the server's own client library reads
    // them; nothing while that source does not exist.
    std::optional<std::vector<std::string>> portsOf(const std::string& source) const {
        struct Query {
            bool done = false;
            std::optional<std::vector<std::string>> ports;
        } query;
        pa_mainloop* loop = pa_mainloop_new();
        pa_context* context = pa_context_new(pa_mainloop_get_api(loop), "Sound check probe");
        pa_context_connect(context, address().c_str(), PA_CONTEXT_NOAUTOSPAWN, nullptr);
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        pa_operation* operation = nullptr;
        while (!query.done && PA_CONTEXT_IS_GOOD(pa_context_get_state(context)) &&
               std::chrono::steady_clock::now() < deadline) {
            if (operation == nullptr && pa_context_get_state(context) == PA_CONTEXT_READY) {
                operation = pa_context_get_source_info_by_name(
                    context, source.c_str(),
                    [](pa_context*, const pa_source_info* info, int last, void* data) {
                        auto* asked = static_cast<Query*>(data);
                        if (last != 0) {
                            asked->done = true;
                        } else if (info != nullptr) {
                            asked->ports.emplace();
                            for (std::uint32_t i = 0; i < info->n_ports; ++i) {
                                asked->ports->push_back(info->ports[i]->name);
                            }
                        }
                    },
                    &query);
            }
            pa_mainloop_iterate(loop, 1, nullptr);
        }
        if (operation != nullptr) {
            pa_operation_unref(operation);
        }
        pa_context_disconnect(context);
        pa_context_unref(context);
        pa_mainloop_free(loop);
        return query.ports;
    }

private:
    bool answers(std::chrono::milliseconds timeout) const {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        pa_mainloop* loop = pa_mainloop_new();
        bool ready = false;
        while (!ready && std::chrono::steady_clock::now() < deadline) {
            pa_context* context = pa_context_new(pa_mainloop_get_api(loop), "Sound check probe");
            pa_context_connect(context, address().c_str(), PA_CONTEXT_NOAUTOSPAWN, nullptr);
            while (PA_CONTEXT_IS_GOOD(pa_context_get_state(context)) &&
                   pa_context_get_state(context) != PA_CONTEXT_READY &&
                   std::chrono::steady_clock::now() < deadline) {
                pa_mainloop_iterate(loop, 0, nullptr);
                std::this_thread::sleep_for(5ms);
            }
            ready = pa_context_get_state(context) == PA_CONTEXT_READY;
            pa_context_disconnect(context);
            pa_context_unref(context);
            if (!ready) {
                std::this_thread::sleep_for(50ms);
            }
        }
        pa_mainloop_free(loop);
        return ready;
    }
};

// Another program's streams: one playing, one paused (corked), one recording the
// microphone and one recording what the speakers play.
class StreamingClient {
public:
    // `alsoRecorded`: more sources recorded besides the microphone and the monitor.
    explicit StreamingClient(const std::string& server,
                             const std::vector<std::string>& alsoRecorded = {}) {
        loop_ = pa_threaded_mainloop_new();
        pa_proplist* properties = pa_proplist_new();
        pa_proplist_sets(properties, PA_PROP_APPLICATION_ID, applicationId);
        pa_threaded_mainloop_lock(loop_);
        context_ = pa_context_new_with_proplist(pa_threaded_mainloop_get_api(loop_), "Sound check",
                                                properties);
        pa_proplist_free(properties);
        pa_context_set_state_callback(context_, &StreamingClient::stateChanged, this);
        pa_context_connect(context_, server.c_str(), PA_CONTEXT_NOAUTOSPAWN, nullptr);
        pa_threaded_mainloop_start(loop_);
        while (pa_context_get_state(context_) != PA_CONTEXT_READY &&
               PA_CONTEXT_IS_GOOD(pa_context_get_state(context_))) {
            pa_threaded_mainloop_wait(loop_);
        }
        ready_ = pa_context_get_state(context_) == PA_CONTEXT_READY;
        if (ready_) {
            play(false);
            play(true);
            record("microphone");
            record("speakers.monitor");
            for (const std::string& source : alsoRecorded) {
                record(source.c_str());
            }
        }
        pa_threaded_mainloop_unlock(loop_);
    }
    ~StreamingClient() {
        pa_threaded_mainloop_stop(loop_);
        for (pa_stream* stream : streams_) {
            pa_stream_disconnect(stream);
            pa_stream_unref(stream);
        }
        pa_context_disconnect(context_);
        pa_context_unref(context_);
        pa_threaded_mainloop_free(loop_);
    }
    StreamingClient(const StreamingClient&) = delete;
    StreamingClient& operator=(const StreamingClient&) = delete;

    bool ready() const { return ready_; }

private:
    static constexpr pa_sample_spec format{PA_SAMPLE_S16LE, 44100, 2};

    static void stateChanged(pa_context*, void* data) {
        pa_threaded_mainloop_signal(static_cast<StreamingClient*>(data)->loop_, 0);
    }
    static void writeSilence(pa_stream* stream, std::size_t bytes, void*) {
        std::vector<char> silence(bytes, 0);
        pa_stream_write(stream, silence.data(), bytes, nullptr, 0, PA_SEEK_RELATIVE);
    }
    static void dropRecorded(pa_stream* stream, std::size_t, void*) {
        const void* data = nullptr;
        std::size_t size = 0;
        while (pa_stream_readable_size(stream) > 0 && pa_stream_peek(stream, &data, &size) == 0) {
            pa_stream_drop(stream);
        }
    }
    void play(bool corked) {
        pa_stream* stream =
            pa_stream_new(context_, corked ? "paused" : "playing", &format, nullptr);
        pa_stream_set_write_callback(stream, &StreamingClient::writeSilence, nullptr);
        pa_stream_connect_playback(stream, "speakers", nullptr,
                                   corked ? PA_STREAM_START_CORKED : PA_STREAM_NOFLAGS, nullptr,
                                   nullptr);
        streams_.push_back(stream);
    }
    void record(const char* source) {
        pa_stream* stream = pa_stream_new(context_, source, &format, nullptr);
        pa_stream_set_read_callback(stream, &StreamingClient::dropRecorded, nullptr);
        pa_stream_connect_record(stream, source, nullptr, PA_STREAM_NOFLAGS);
        streams_.push_back(stream);
    }

    pa_threaded_mainloop* loop_ = nullptr;
    pa_context* context_ = nullptr;
    std::vector<pa_stream*> streams_;
    bool ready_ = false;
};

struct Seen {
    std::uint32_t output = 0;
    std::uint32_t input = 0;
    auto operator<=>(const Seen&) const = default;
};

// Whether each listed stream is running output and input, sorted.
std::vector<Seen> seenNow(PulseAudioHardware& hardware) {
    std::vector<Seen> seen;
    for (const AudioObjectID id :
         hardware.processObjectList().value_or(std::vector<AudioObjectID>{})) {
        seen.push_back({hardware.processIsRunningOutput(id).value_or(9),
                        hardware.processIsRunningInput(id).value_or(9)});
    }
    std::ranges::sort(seen);
    return seen;
}

// A phone paired over Bluetooth that sends its sound (an audio source): a stand-in for the
// Bluetooth daemon, which needs a radio, on a test's system bus. Once the sound server
// registers its endpoints, it is handed the phone's stream, and it makes the phone a card
// whose source has a port. On a thread of its own: the server waits for some answers while
// the test waits for the server.
class BluetoothPhone final : public QThread {
public:
    static constexpr const char* source = "bluez_source.00_11_22_33_44_55.a2dp_source";

    explicit BluetoothPhone(std::string busAddress) : busAddress_(std::move(busAddress)) {
        start();
    }
    ~BluetoothPhone() override {
        quit();
        wait();
    }

    // What went wrong on the phone's side, for a failure message.
    std::string problem() const {
        const std::lock_guard lock(mutex_);
        return problem_;
    }

protected:
    void run() override {
        using Interfaces = QMap<QString, QVariantMap>;
        using Objects = QMap<QDBusObjectPath, Interfaces>;
        qDBusRegisterMetaType<Interfaces>();
        qDBusRegisterMetaType<Objects>();
        const QString adapter = "/org/bluez/hci0";
        const QString device = adapter + "/dev_00_11_22_33_44_55";
        const QString transport = device + "/fd0";
        // The phone sends (A2DP source); the adapter can receive (A2DP sink).
        const QString sends = "0000110a-0000-1000-8000-00805f9b34fb";
        const QString receives = "0000110b-0000-1000-8000-00805f9b34fb";

        QDBusConnection bus =
            QDBusConnection::connectToBus(QString::fromStdString(busAddress_), "bluetooth-phone");
        ScriptedService daemon;
        daemon.script("org.freedesktop.DBus.ObjectManager", "GetManagedObjects", [=](auto& call) {
            const Objects objects{{QDBusObjectPath(adapter),
                                   {{"org.bluez.Adapter1",
                                     {{"Address", "00:AA:BB:CC:DD:EE"},
                                      {"Alias", "hci0"},
                                      {"Powered", true},
                                      {"UUIDs", QStringList{sends, receives}}}},
                                    {"org.bluez.Media1", {}}}},
                                  {QDBusObjectPath(device),
                                   {{"org.bluez.Device1",
                                     {{"Address", "00:11:22:33:44:55"},
                                      {"Alias", "Phone"},
                                      {"Adapter", QVariant::fromValue(QDBusObjectPath(adapter))},
                                      {"UUIDs", QStringList{sends}},
                                      {"Class", 0x5a020cU},
                                      {"Connected", true},
                                      {"Paired", true}}}}}};
            return call.createReply(QVariant::fromValue(objects));
        });
        daemon.script("org.bluez.Media1", "RegisterApplication", [&](auto& call) {
            // As the daemon does once a phone connects: configure the server's SBC endpoint.
            QTimer::singleShot(0, [&, server = call.service()] {
                QDBusMessage configure =
                    QDBusMessage::createMethodCall(server, "/MediaEndpoint/A2DPSink/sbc",
                                                   "org.bluez.MediaEndpoint1", "SetConfiguration");
                configure << QVariant::fromValue(QDBusObjectPath(transport))
                          << QVariantMap{{"Device", QVariant::fromValue(QDBusObjectPath(device))},
                                         {"UUID", receives},
                                         {"Codec", QVariant::fromValue(uchar{0})},
                                         // 44.1 kHz joint stereo, 16 blocks, 8 subbands, loudness.
                                         {"Configuration", QByteArray("\x21\x15\x02\x35", 4)}};
                // Not waited for: the server asks about the stream before it answers.
                auto* answer = new QDBusPendingCallWatcher(bus.asyncCall(configure));
                QObject::connect(answer, &QDBusPendingCallWatcher::finished, [&, answer] {
                    if (answer->isError()) {
                        const std::lock_guard lock(mutex_);
                        problem_ = "the sound server refused the phone's stream: " +
                                   answer->error().message().toStdString();
                    }
                    answer->deleteLater();
                });
            });
            return call.createReply();
        });
        // Nothing is sent until the phone starts playing.
        daemon.script("org.bluez.MediaTransport1", "TryAcquire", [](auto& call) {
            return call.createErrorReply("org.bluez.Error.NotAvailable", "not playing");
        });
        daemon.script("org.freedesktop.DBus.Properties", "Set",
                      [](auto& call) { return call.createReply(); });
        if (!bus.registerService("org.bluez") || !daemon.serve(bus, "/")) {
            const std::lock_guard lock(mutex_);
            problem_ = "could not stand in for the Bluetooth daemon: " +
                       bus.lastError().message().toStdString();
            return;
        }
        exec();
        bus.unregisterObject("/");
        QDBusConnection::disconnectFromBus("bluetooth-phone");
    }

private:
    std::string busAddress_;
    mutable std::mutex mutex_;
    std::string problem_;
};

class PulseAudioHardwareTest : public ::testing::Test {
protected:
    SoundServer server;
    QtMainQueue mainQueue;

    void SetUp() override { ASSERT_TRUE(server.problem.empty()) << server.problem; }
};

TEST_F(PulseAudioHardwareTest, PlayingIsOutputRecordingIsInputPausedIsNeither) {
    PulseAudioHardware hardware(mainQueue, server.address());
    ASSERT_TRUE(processEventsUntil([&] { return hardware.processObjectList().has_value(); }, 30s));
    EXPECT_TRUE(hardware.processObjectList()->empty());

    StreamingClient client(server.address());
    ASSERT_TRUE(client.ready());
    // The monitor recording is never listed: three streams.
    std::vector<Seen> seen;
    ASSERT_TRUE(processEventsUntil(
        [&] {
            seen = seenNow(hardware);
            return seen == std::vector<Seen>{{0, 0}, {0, 1}, {1, 0}};
        },
        10s))
        << "streams seen: " << seen.size();
    const auto ids = hardware.processObjectList().value_or(std::vector<AudioObjectID>{});
    for (const AudioObjectID id : ids) {
        EXPECT_EQ(hardware.processPID(id), ::getpid());
        EXPECT_EQ(hardware.processBundleIdentifier(id), applicationId);
    }
    EXPECT_EQ(hardware.processPID(12345), std::nullopt);
}

TEST_F(PulseAudioHardwareTest, ReadsFailWhileTheServerIsGone) {
    PulseAudioHardware hardware(mainQueue, server.address());
    ASSERT_TRUE(processEventsUntil([&] { return hardware.processObjectList().has_value(); }, 30s));
    server.stop();
    EXPECT_TRUE(processEventsUntil([&] { return !hardware.processObjectList().has_value(); }, 30s));
}

// A source with ports, as a headset's or a phone's: its listing parses, and a recording of
// it is input beside the microphone's.
TEST(PulseAudioHardwareBluetoothTest, ASourceWithPortsIsReadAndItsRecordingIsInput) {
    QtMainQueue mainQueue;
    Support::PrivateBus systemBus;
    ASSERT_TRUE(systemBus.isRunning())
        << "this test needs a private D-Bus bus: " << systemBus.problem();
    BluetoothPhone phone(systemBus.address());
    SoundServer server{SoundServer::WithBluetooth{systemBus.address()}};
    ASSERT_TRUE(server.problem.empty()) << server.problem;
    std::optional<std::vector<std::string>> ports;
    ASSERT_TRUE(processEventsUntil(
        [&] { return (ports = server.portsOf(BluetoothPhone::source)).has_value(); }, 60s))
        << "no source for the phone; " << phone.problem() << "\n"
        << server.log();
    ASSERT_FALSE(ports->empty()) << "the phone's source has no port";

    PulseAudioHardware hardware(mainQueue, server.address());
    StreamingClient client(server.address(), {BluetoothPhone::source});
    ASSERT_TRUE(client.ready());
    std::vector<Seen> seen;
    EXPECT_TRUE(processEventsUntil(
        [&] {
            seen = seenNow(hardware);
            return seen == std::vector<Seen>{{0, 0}, {0, 1}, {0, 1}, {1, 0}};
        },
        10s))
        << "streams seen: " << seen.size() << "; lists read: " << hardware.listsReceived();
}

TEST(PulseAudioHardwareSessionTest, TheSessionsServerKnowsTheUserWithoutItsCookie) {
    QtMainQueue mainQueue;
    // Its cookie is in its own home, which this process never reads.
    SoundServer server{SoundServer::AsksWhoCalls{}};
    ASSERT_TRUE(server.problem.empty()) << server.problem;
    PulseAudioHardware hardware(mainQueue, server.address());
    EXPECT_TRUE(processEventsUntil([&] { return hardware.processObjectList().has_value(); }, 30s));
}

TEST(PulseAudioHardwareSilentTest, AServerThatNeverAnswersIsGivenUpAfterThirtySeconds) {
    // A socket that takes connections (its backlog) and never reads or answers.
    Support::TemporaryDirectory directory;
    const std::string path = (directory / "native").string();
    const FileDescriptor listener(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    path.copy(address.sun_path, path.size());
    ASSERT_EQ(::bind(listener.get(), reinterpret_cast<const sockaddr*>(&address), sizeof(address)),
              0);
    ASSERT_EQ(::listen(listener.get(), 8), 0);

    ManualClock clock;
    ManualMainQueue mainQueue(clock);
    PulseAudioHardware hardware(mainQueue, "unix:" + path);
    mainQueue.advance(Seconds(29));
    EXPECT_EQ(hardware.listsReceived(), 0U);
    mainQueue.advance(Seconds(2));
    EXPECT_EQ(hardware.listsReceived(), 1U);
    EXPECT_EQ(hardware.processObjectList(), std::nullopt);
}

// A local peer that sends without pause: many small packets, then packets of the largest
// size the protocol allows, then one beyond it. The main thread gets its turn after every
// share of the reading, and the reading keeps nothing it was not waiting for.
TEST(PulseAudioHardwareFloodTest, AFloodIsReadAShareAtATimeAndNothingOfItIsKept) {
    QtMainQueue mainQueue;
    Support::ScriptedSoundServer server;
    ASSERT_TRUE(server.problem().empty()) << server.problem();
    PulseAudioHardware hardware(mainQueue, server.address());
    ASSERT_TRUE(processEventsUntil([&] { return hardware.processObjectList().has_value(); }, 30s));
    const auto before = hardware.reading();
    EXPECT_EQ(before.heldBytes, PulsePacketReader::windowBytes);

    constexpr std::size_t smallPackets = 200'000; // 6 MB of 30-byte packets
    constexpr std::size_t largePackets = 2;
    const std::string small = Support::ScriptedSoundServer::ignoredPackets(smallPackets, 10);
    server.send(small);
    // More than one share already waits when the reading starts.
    server.waitUntilWritten(2 * PulsePacketReader::bytesPerCall);
    for (std::size_t i = 0; i < largePackets; ++i) {
        server.send(
            Support::ScriptedSoundServer::ignoredPackets(1, PulseProtocol::maximumPacketLength));
    }
    ASSERT_TRUE(processEventsUntil(
        [&] {
            return hardware.reading().cost.packets - before.cost.packets ==
                   smallPackets + largePackets;
        },
        120s))
        << "packets read: " << hardware.reading().cost.packets - before.cost.packets;

    const auto after = hardware.reading();
    EXPECT_LE(after.cost.mostBytesInACall, PulsePacketReader::bytesPerCall);
    EXPECT_LE(after.cost.mostPacketsInACall, PulsePacketReader::packetsPerCall);
    EXPECT_GT(after.cost.yields, before.cost.yields);
    const std::size_t flood = small.size() + largePackets * (PulseProtocol::headerLength +
                                                             PulseProtocol::maximumPacketLength);
    EXPECT_EQ(after.cost.bytes - before.cost.bytes, flood);
    EXPECT_GE(after.cost.calls - before.cost.calls, flood / PulsePacketReader::bytesPerCall);
    EXPECT_EQ(after.cost.mostHeldBytes, PulsePacketReader::windowBytes);
    EXPECT_EQ(after.heldBytes, before.heldBytes);
    ASSERT_TRUE(hardware.processObjectList().has_value());

    // A packet beyond the limit ends the connection.
    server.send(Support::ScriptedSoundServer::header(PulseProtocol::maximumPacketLength + 1));
    EXPECT_TRUE(processEventsUntil([&] { return !hardware.processObjectList().has_value(); }, 30s));
    EXPECT_EQ(hardware.reading().heldBytes, 0U);
}

// The answer to a request, larger than the window, is kept in a buffer of its own, which goes
// back to the system once the answer is read.
TEST(PulseAudioHardwareFloodTest, ALargeAnswerIsKeptApartAndItsBufferGivenBack) {
    constexpr std::size_t answer = 1024 * 1024;
    QtMainQueue mainQueue;
    Support::ScriptedSoundServer server(answer);
    ASSERT_TRUE(server.problem().empty()) << server.problem();
    PulseAudioHardware hardware(mainQueue, server.address());
    // The sources' answer is a refusal: that reading fails, the connection stays.
    ASSERT_TRUE(processEventsUntil([&] { return hardware.listsReceived() > 0; }, 30s));
    EXPECT_EQ(hardware.processObjectList(), std::nullopt);
    EXPECT_EQ(hardware.reading().cost.mostHeldBytes, PulsePacketReader::windowBytes + answer);
    EXPECT_EQ(hardware.reading().heldBytes, PulsePacketReader::windowBytes);

    server.send(Support::ScriptedSoundServer::streamsChanged());
    EXPECT_TRUE(processEventsUntil([&] { return hardware.processObjectList().has_value(); }, 30s));
}

// More packets than one turn takes, arriving at once and then nothing more: the rest waits
// in the reader, not in the socket, and is read all the same.
TEST(PulseAudioHardwareFloodTest, PacketsLeftAfterATurnAreReadWithoutMoreFromTheServer) {
    QtMainQueue mainQueue;
    Support::ScriptedSoundServer server;
    ASSERT_TRUE(server.problem().empty()) << server.problem();
    PulseAudioHardware hardware(mainQueue, server.address());
    ASSERT_TRUE(processEventsUntil([&] { return hardware.processObjectList().has_value(); }, 30s));
    const auto before = hardware.reading().cost;
    constexpr std::size_t burst = 2 * PulsePacketReader::packetsPerCall + 1;
    server.send(Support::ScriptedSoundServer::ignoredPackets(burst, 10));
    EXPECT_TRUE(processEventsUntil(
        [&] { return hardware.reading().cost.packets - before.packets == burst; }, 30s))
        << "packets read: " << hardware.reading().cost.packets - before.packets;
    EXPECT_GE(hardware.reading().cost.yields - before.yields, 2U);
}

TEST(PulseAudioHardwareAbsentTest, AnAbsentServerIsTriedLessOftenAndFoundWhenItComes) {
    QtMainQueue mainQueue;
    SoundServer server{SoundServer::Later{}};
    PulseAudioHardware hardware(mainQueue, server.address());
    // Each attempt ends in a failed reading: wait for it before the next read.
    constexpr int reads = 40;
    for (int read = 0; read < reads; ++read) {
        const auto before = hardware.listsReceived();
        EXPECT_EQ(hardware.processObjectList(), std::nullopt);
        processEventsUntil([&] { return hardware.listsReceived() > before; }, 10ms);
    }
    EXPECT_GE(hardware.listsReceived(), 4u);
    EXPECT_LT(hardware.listsReceived(), reads / 4);

    server.start();
    ASSERT_TRUE(server.problem.empty()) << server.problem;
    EXPECT_TRUE(processEventsUntil([&] { return hardware.processObjectList().has_value(); }, 30s));
}

} // namespace
} // namespace larkvale
