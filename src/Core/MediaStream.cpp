#include "Core/MediaStream.h"

#include "Core/EventKind.h"

namespace larkvale {

EventKind startKind(MediaStream stream) {
    switch (stream) {
    case MediaStream::audioOutput:
        return EventKind::audioOutputStart;
    case MediaStream::audioInput:
        return EventKind::audioInputStart;
    case MediaStream::video:
        return EventKind::videoStart;
    }
    return EventKind::audioOutputStart;
}

EventKind stopKind(MediaStream stream) {
    switch (stream) {
    case MediaStream::audioOutput:
        return EventKind::audioOutputStop;
    case MediaStream::audioInput:
        return EventKind::audioInputStop;
    case MediaStream::video:
        return EventKind::videoStop;
    }
    return EventKind::audioOutputStop;
}

} // namespace larkvale
