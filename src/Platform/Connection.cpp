#include "Platform/Connection.h"

#include <algorithm>
#include <utility>

namespace larkvale {

namespace detail {

std::uint64_t SlotList::add(std::unique_ptr<Slot> slot) {
    slot->id = nextId_++;
    slots_.push_back(std::move(slot));
    return slots_.back()->id;
}

void SlotList::disconnect(std::uint64_t id) {
    auto found = std::find_if(slots_.begin(), slots_.end(),
                              [id](const auto& slot) { return slot->id == id; });
    if (found == slots_.end() || !(*found)->connected) {
        return;
    }
    (*found)->connected = false;
    hasDisconnected_ = true;
    if (emissionDepth_ == 0) {
        removeDisconnected();
    }
}

void SlotList::disconnectAll() {
    for (auto& slot : slots_) {
        slot->connected = false;
    }
    hasDisconnected_ = !slots_.empty();
    if (emissionDepth_ == 0) {
        removeDisconnected();
    }
}

bool SlotList::isConnected(std::uint64_t id) const {
    return std::any_of(slots_.begin(), slots_.end(),
                       [id](const auto& slot) { return slot->id == id && slot->connected; });
}

void SlotList::endEmission() {
    if (--emissionDepth_ == 0 && hasDisconnected_) {
        removeDisconnected();
    }
}

void SlotList::removeDisconnected() {
    // A slot's captures may hold Connections to this list; they are destroyed only once
    // the list is consistent again, so their disconnects find a list they can walk.
    std::vector<std::unique_ptr<Slot>> removed;
    for (auto& slot : slots_) {
        if (!slot->connected) {
            removed.push_back(std::move(slot));
        }
    }
    std::erase(slots_, nullptr);
    hasDisconnected_ = false;
}

} // namespace detail

Connection::Connection(std::weak_ptr<detail::SlotList> slots, std::uint64_t id)
    : slots_(std::move(slots)), id_(id) {}

Connection::Connection(Connection&& other) noexcept
    : slots_(std::move(other.slots_)), id_(std::exchange(other.id_, 0)) {}

Connection& Connection::operator=(Connection&& other) noexcept {
    if (this != &other) {
        disconnect();
        slots_ = std::move(other.slots_);
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

Connection::~Connection() {
    disconnect();
}

void Connection::disconnect() {
    if (auto slots = slots_.lock()) {
        slots->disconnect(id_);
    }
    slots_.reset();
    id_ = 0;
}

bool Connection::isConnected() const {
    auto slots = slots_.lock();
    return slots && slots->isConnected(id_);
}

} // namespace larkvale
