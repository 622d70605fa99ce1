#include "Platform/Linux/PulseProtocol.h"

#include <algorithm>
#include <array>
#include <gtest/gtest.h>

namespace larkvale {
namespace {

namespace Protocol = PulseProtocol;

// A reply's payload written value by value, as the sound server writes one.
struct Payload {
    std::string bytes;

    Payload& tag(char value) {
        bytes += value;
        return *this;
    }
    Payload& raw(std::initializer_list<int> values) {
        for (const int value : values) {
            bytes += static_cast<char>(value);
        }
        return *this;
    }
    Payload& u32(std::uint32_t value) {
        return tag('L').raw(
            {int(value >> 24), int(value >> 16 & 0xFF), int(value >> 8 & 0xFF), int(value & 0xFF)});
    }
    Payload& text(std::string_view value) {
        bytes += 't';
        bytes += value;
        bytes += '\0';
        return *this;
    }
    Payload& usec() { return tag('U').raw({0, 0, 0, 0, 0, 0, 0x10, 0}); }
    Payload& sampleSpec() { return tag('a').raw({3, 2, 0, 0, 0xAC, 0x44}); }
    Payload& channelMap() { return tag('m').raw({2, 1, 2}); }
    Payload& volume() { return tag('v').raw({2, 0, 1, 0, 0, 0, 1, 0, 0}); }
    Payload& properties(std::string_view pid) {
        Payload list;
        list.bytes = Protocol::Writer()
                         .properties({{"application.id", "org.example.Player"},
                                      {"application.process.id", std::string(pid)}})
                         .packet()
                         .substr(Protocol::headerLength);
        bytes += list.bytes;
        return *this;
    }
    Payload& format() { return tag('f').tag('B').raw({1}).properties("0"); }

    // A playback stream as a server of `version` lists it.
    Payload& playback(std::uint32_t index, bool corked, std::uint32_t version) {
        u32(index).text("music").u32(7).u32(3).u32(0).sampleSpec().channelMap().volume();
        usec().usec().text("speex-float-1").text("protocol-native.c").tag('0');
        properties(std::to_string(4000 + index)).tag(corked ? '1' : '0');
        if (version >= 20) {
            tag('1').tag('1');
        }
        if (version >= 21) {
            format();
        }
        return *this;
    }

    // A source as a server of `version` lists it: the monitor of sink `monitorOf`, or a
    // device's input with `ports` ports (a microphone and a line input, say).
    Payload& source(std::uint32_t index, std::uint32_t monitorOf, int ports,
                    std::uint32_t version) {
        u32(index).text("input").text("Input").sampleSpec().channelMap().u32(0).volume().tag('0');
        u32(monitorOf);
        if (monitorOf == Protocol::invalidIndex) {
            tag('N');
        } else {
            text("speakers");
        }
        usec().text("module-alsa-card.c").u32(0);
        if (version >= 13) {
            properties("0").usec();
        }
        if (version >= 15) {
            tag('V').raw({0, 1, 0, 0}).u32(0).u32(65537).u32(0);
        }
        if (version >= 16) {
            u32(static_cast<std::uint32_t>(ports));
            for (int port = 0; port < ports; ++port) {
                text(port == 0 ? "analog-input-mic" : "analog-input-linein")
                    .text("Microphone")
                    .u32(8700);
                if (version >= 24) {
                    u32(2);
                }
                if (version >= 34) {
                    text("Legacy 1").u32(4);
                }
            }
            if (ports > 0) {
                text("analog-input-mic");
            } else {
                tag('N');
            }
        }
        if (version >= 22) {
            tag('B').raw({1}).format();
        }
        return *this;
    }
};

TEST(PulseProtocol, PlaybackListsParseAtEachLayoutAndNoTruncationIsTaken) {
    for (const std::uint32_t version : {19U, 20U, 35U}) {
        Payload reply;
        reply.playback(4, false, version).playback(9, true, version);
        {
            Protocol::Reader reader(reply.bytes);
            const auto streams = Protocol::playbackStreams(reader, version);
            ASSERT_TRUE(streams.has_value()) << version;
            ASSERT_EQ(streams->size(), 2U);
            EXPECT_EQ((*streams)[0].index, 4U);
            EXPECT_FALSE((*streams)[0].corked);
            EXPECT_TRUE((*streams)[1].corked);
            EXPECT_EQ((*streams)[1].properties.at("application.process.id"), "4009");
            EXPECT_EQ((*streams)[1].properties.at("application.id"), "org.example.Player");
        }
        // Cut anywhere, a reply is refused unless the cut falls between two entries.
        const std::size_t firstEntry = Payload().playback(4, false, version).bytes.size();
        for (std::size_t length = 1; length < reply.bytes.size(); ++length) {
            Protocol::Reader reader(std::string_view(reply.bytes).substr(0, length));
            const auto streams = Protocol::playbackStreams(reader, version);
            EXPECT_EQ(streams.has_value(), length == firstEntry) << version << " at " << length;
        }
        // Read at another version's layout, the reply does not parse.
        Protocol::Reader wrong(reply.bytes);
        EXPECT_FALSE(Protocol::playbackStreams(wrong, version == 35 ? 19 : 35).has_value());
    }
}

// Real inputs have ports, whose fields grew over the versions; monitors have none.
TEST(PulseProtocol, SourceListsWithPortsParseAtEachLayoutAndNoTruncationIsTaken) {
    for (const std::uint32_t version : {19U, 24U, 34U, 35U}) {
        const auto entries = [&](int count) {
            Payload reply;
            const std::uint32_t none = Protocol::invalidIndex;
            const std::array<std::pair<std::uint32_t, int>, 3> sources{
                {{none, 2}, {0, 0}, {none, 1}}};
            for (int i = 0; i < count; ++i) {
                reply.source(static_cast<std::uint32_t>(i + 1), sources[i].first, sources[i].second,
                             version);
            }
            return reply.bytes;
        };
        const std::string reply = entries(3);
        Protocol::Reader reader(reply);
        EXPECT_EQ(Protocol::monitorSources(reader, version), std::vector<std::uint32_t>{2})
            << version;
        const std::array<std::size_t, 2> boundaries{entries(1).size(), entries(2).size()};
        for (std::size_t length = 1; length < reply.size(); ++length) {
            Protocol::Reader cut(std::string_view(reply).substr(0, length));
            EXPECT_EQ(Protocol::monitorSources(cut, version).has_value(),
                      std::ranges::find(boundaries, length) != boundaries.end())
                << version << " at " << length;
        }
        Protocol::Reader wrong(reply);
        EXPECT_FALSE(Protocol::monitorSources(wrong, version >= 34 ? 24 : 35).has_value());
    }
}

TEST(PulseProtocol, MalformedValuesAreRefused) {
    const auto properties = [](std::string bytes) {
        Protocol::Reader reader(bytes);
        return reader.properties();
    };
    // A property whose declared length disagrees with its bytes, a key without its end, an
    // unterminated list.
    EXPECT_FALSE(properties(
        Payload().tag('P').text("a").u32(5).tag('x').raw({0, 0, 0, 2, 'h', 'i'}).tag('N').bytes));
    EXPECT_FALSE(properties(Payload().tag('P').tag('t').raw({'k', 'e', 'y'}).bytes));
    EXPECT_FALSE(properties(Payload().tag('P').bytes));
    EXPECT_EQ(properties(Payload().tag('P').tag('N').bytes),
              (std::map<std::string, std::string>{}));

    // A packet longer than any a server sends is refused before it is read.
    bool control = false;
    std::string header(Protocol::headerLength, '\xFF');
    EXPECT_FALSE(Protocol::payloadLength(header, control).has_value());
    header = Protocol::Writer().u32(1).packet();
    EXPECT_EQ(Protocol::payloadLength(header, control), 5U);
    EXPECT_TRUE(control);
}

} // namespace
} // namespace larkvale
