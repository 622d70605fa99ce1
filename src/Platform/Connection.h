#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace larkvale {

namespace detail {

/// The slots of one Signal, kept apart from the Signal's argument types so that a
/// Connection needs none.
///
/// Slots disconnected while an emission runs stay in place (marked) until the outermost
/// emission ends, so that the emission's indexes stay valid; slots added meanwhile go at
/// the end, beyond the range the emission walks.
class SlotList {
public:
    struct Slot {
        virtual ~Slot() = default;
        std::uint64_t id = 0;
        bool connected = true;
    };

    /// Marks an emission in progress for as long as it lives.
    class Emission {
    public:
        explicit Emission(SlotList& list) : list_(list) { ++list_.emissionDepth_; }
        ~Emission() { list_.endEmission(); }
        Emission(const Emission&) = delete;
        Emission& operator=(const Emission&) = delete;

    private:
        SlotList& list_;
    };

    std::uint64_t add(std::unique_ptr<Slot> slot);
    void disconnect(std::uint64_t id);
    void disconnectAll();
    bool isConnected(std::uint64_t id) const;
    bool isEmitting() const { return emissionDepth_ > 0; }

    std::size_t size() const { return slots_.size(); }
    Slot& at(std::size_t index) const { return *slots_[index]; }

private:
    void endEmission();
    void removeDisconnected();

    std::vector<std::unique_ptr<Slot>> slots_;
    std::uint64_t nextId_ = 1;
    int emissionDepth_ = 0;
    bool hasDisconnected_ = false;
};

} // namespace detail

/// Keeps one slot connected to a Signal for as long as it lives.
///
/// Destroying it or calling disconnect() disconnects the slot; it may outlive its Signal.
/// Like the Signal, it belongs to the thread that emits.
class Connection {
public:
    Connection() = default;
    Connection(std::weak_ptr<detail::SlotList> slots, std::uint64_t id);
    Connection(Connection&& other) noexcept;
    Connection& operator=(Connection&& other) noexcept;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection();

    void disconnect();
    bool isConnected() const;

private:
    std::weak_ptr<detail::SlotList> slots_;
    std::uint64_t id_ = 0;
};

} // namespace larkvale
