#pragma once

#include "Platform/Connection.h"

#include <functional>
#include <memory>
#include <utility>

namespace larkvale {

template <class... Args> class Emitter;
template <class T> class Published;
template <class Row> class PublishedList;

/// What observers see of a signal: they connect to it; only its owner emits, through the
/// Emitter it keeps (or the Published value or list that holds it).
///
/// Slots are called synchronously, in connection order, on the emitting thread.
///
/// - A slot disconnected during an emission (by itself or by another slot) is not called
///   again, neither later in that emission nor afterwards.
/// - A slot connected during an emission is first called by the next emission.
/// - Destroying the Signal during its own emission stops the delivery there.
///
/// Not thread-safe: a Signal and its Connections are used on one thread. Connecting does
/// not change what the owner publishes, so observers may connect through a const reference.
template <class... Args> class Signal {
public:
    using Slot = std::function<void(Args...)>;

    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;
    ~Signal() {
        if (slots_) {
            slots_->disconnectAll();
        }
    }

    [[nodiscard]] Connection connect(Slot slot) const {
        if (!slots_) {
            slots_ = std::make_shared<detail::SlotList>();
        }
        auto typed = std::make_unique<TypedSlot>();
        typed->function = std::move(slot);
        return Connection(slots_, slots_->add(std::move(typed)));
    }

private:
    template <class...> friend class Emitter;
    template <class> friend class Published;
    template <class> friend class PublishedList;

    Signal() = default;

    bool isEmitting() const { return slots_ && slots_->isEmitting(); }

    void emit(Args... args) const {
        if (!slots_) {
            return;
        }
        // Held here so that a slot destroying this Signal does not free the list under us.
        const auto held = slots_;
        const detail::SlotList::Emission emission(*held);
        for (std::size_t i = 0, count = held->size(); i < count; ++i) {
            auto& slot = static_cast<TypedSlot&>(held->at(i));
            if (slot.connected) {
                slot.function(args...);
            }
        }
    }

    struct TypedSlot final : detail::SlotList::Slot {
        std::function<void(Args...)> function;
    };

    // Created by the first connect, so that a signal nobody observes costs nothing.
    mutable std::shared_ptr<detail::SlotList> slots_;
};

/// The owner's side of a Signal: kept as a private member and handed out as the Signal.
template <class... Args> class Emitter final : public Signal<Args...> {
public:
    Emitter() = default;

    void emit(Args... args) const { Signal<Args...>::emit(args...); }
};

} // namespace larkvale
