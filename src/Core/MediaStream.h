#pragma once

#include "Core/RawValue.h"

#include <array>
#include <string_view>

namespace larkvale {

enum class EventKind;

/// Which media stream an application used.
enum class MediaStream {
    audioOutput,
    audioInput,
    video,
};

template <> struct RawValues<MediaStream> {
    static constexpr std::array<std::string_view, 3> values = {"audio_output", "audio_input",
                                                               "video"};
};

EventKind startKind(MediaStream stream);
EventKind stopKind(MediaStream stream);

} // namespace larkvale
