#pragma once

namespace larkvale {

/// Something of live collection that watches the desktop while it is started: observers are
/// registered by start() and removed by stop(). Both may be called again; each does nothing
/// when already in its state. Main thread only.
class Collector {
public:
    Collector() = default;
    Collector(const Collector&) = delete;
    Collector& operator=(const Collector&) = delete;
    virtual ~Collector() = default;

    virtual void start() = 0;
    virtual void stop() = 0;
};

} // namespace larkvale
