#include "Core/EventKind.h"

namespace larkvale {

EventType eventType(EventKind kind) {
    switch (kind) {
    case EventKind::started:
    case EventKind::stopped:
        return EventType::lifecycle;
    case EventKind::screenLocked:
    case EventKind::screenUnlocked:
        return EventType::screenLock;
    case EventKind::slept:
    case EventKind::woke:
        return EventType::sleep;
    case EventKind::displaySlept:
    case EventKind::displayWoke:
        return EventType::displaySleep;
    case EventKind::screensaverStarted:
    case EventKind::screensaverStopped:
        return EventType::screensaver;
    case EventKind::sessionStart:
    case EventKind::sessionEnd:
        return EventType::sessions;
    case EventKind::audioOutputStart:
    case EventKind::audioOutputStop:
        return EventType::audioOutput;
    case EventKind::audioInputStart:
    case EventKind::audioInputStop:
        return EventType::audioInput;
    case EventKind::videoStart:
    case EventKind::videoStop:
        return EventType::video;
    }
    return EventType::lifecycle;
}

bool isPresence(EventKind kind) {
    switch (eventType(kind)) {
    case EventType::screenLock:
    case EventType::sleep:
    case EventType::displaySleep:
    case EventType::screensaver:
        return true;
    default:
        return false;
    }
}

std::optional<MediaStream> mediaStream(EventKind kind) {
    switch (eventType(kind)) {
    case EventType::audioOutput:
        return MediaStream::audioOutput;
    case EventType::audioInput:
        return MediaStream::audioInput;
    case EventType::video:
        return MediaStream::video;
    default:
        return std::nullopt;
    }
}

bool isMediaStart(EventKind kind) {
    const auto stream = mediaStream(kind);
    return stream && startKind(*stream) == kind;
}

bool isMediaStop(EventKind kind) {
    const auto stream = mediaStream(kind);
    return stream && stopKind(*stream) == kind;
}

} // namespace larkvale
