#pragma once

#include "Platform/ConnectionBag.h"
#include "Platform/MainQueue.h"
#include "Platform/Published.h"
#include "Platform/PublishedList.h"
#include "Platform/Signal.h"

#include <cassert>
#include <concepts>
#include <functional>
#include <memory>
#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace larkvale {

/// Which values of an observable a page model is handed. Every rule delivers on the main
/// queue, on a later turn than the change, even when the change was made on the main
/// thread: a model never runs inside its source's change.
enum class Delivery {
    /// The value at subscription, then every later one, equal ones included.
    everyValue,
    /// Every value after the one at subscription, equal ones included.
    laterValues,
    /// The value at subscription, then each one that differs from the one before it.
    distinctValues,
    /// Each value that differs from the one before it; not the one at subscription.
    changes,
};

/// A list as a page model is handed it: rows that stay as they are, and how they differ
/// from the rows of the previous emission (reset for the rows at subscription).
template <class Row> struct ListSnapshot {
    std::shared_ptr<const std::vector<Row>> rows;
    ListChange change;
};

/// A page model's subscriptions to its sources. Each holds the model weakly: a value that
/// arrives after the model is gone is dropped. They end when this is destroyed (a member
/// of the model) or cleared.
///
/// Used on the main thread, where the sources emit.
class Subscriptions {
public:
    explicit Subscriptions(MainQueue& mainQueue) : mainQueue_(mainQueue) {}

    Subscriptions(const Subscriptions&) = delete;
    Subscriptions& operator=(const Subscriptions&) = delete;

    /// Calls `handler(model, value)` with the values of `source` that `rule` lets through.
    template <class Model, class T, class Handler>
    requires std::invocable<Handler&, Model&, const T&>
    void follow(const Published<T>& source, Delivery rule, const std::shared_ptr<Model>& model,
                Handler handler) {
        follow(source, std::identity(), rule, model, std::move(handler));
    }

    /// The same with each value mapped first (the blocklist of the settings); the rule
    /// compares the mapped values.
    template <class Model, class T, class Map, class Handler,
              class U = std::remove_cvref_t<std::invoke_result_t<Map&, const T&>>>
    requires std::invocable<Handler&, Model&, const U&>
    void follow(const Published<T>& source, Map map, Delivery rule,
                const std::shared_ptr<Model>& model, Handler handler) {
        auto deliver = delivering<U>(model, std::move(handler));
        auto gate = std::make_shared<Gate<U>>(rule);
        U current = std::invoke(map, source.value());
        if (gate->passesFirst(current)) {
            deliver(std::move(current));
        }
        connections_.add(source.changed.connect(
            [map = std::move(map), gate, deliver = std::move(deliver)](const T& value) mutable {
                U mapped = std::invoke(map, value);
                if (gate->passes(mapped)) {
                    deliver(std::move(mapped));
                }
            }));
    }

    /// Calls `handler(model, snapshot)` with the lists of `source` that `rule` lets through;
    /// the distinct rules drop a list published again unchanged.
    template <class Model, class Row, class Handler>
    requires std::invocable < Handler&, Model&, const ListSnapshot<Row>
    & > void follow(const PublishedList<Row>& source, Delivery rule,
                    const std::shared_ptr<Model>& model, Handler handler) {
        auto deliver = delivering<ListSnapshot<Row>>(model, std::move(handler));
        if (rule == Delivery::everyValue || rule == Delivery::distinctValues) {
            deliver(ListSnapshot<Row>{source.snapshot(), ListChange::reset()});
        }
        const bool distinct = rule == Delivery::distinctValues || rule == Delivery::changes;
        connections_.add(source.changed.connect(
            [&source, distinct, deliver = std::move(deliver)](const ListUpdate<Row>& update) {
                if (!distinct || update.change.kind != ListChange::Kind::unchanged) {
                    deliver(ListSnapshot<Row>{source.snapshot(), update.change});
                }
            }));
    }

    /// Calls `handler(model, args...)` with every emission of `source` (a stream of events:
    /// no value at subscription, none dropped).
    template <class Model, class... Args, class Handler>
    requires std::invocable < Handler&, Model&, const std::remove_cvref_t<Args>
    &... > void follow(const Signal<Args...>& source, const std::shared_ptr<Model>& model,
                       Handler handler) {
        using Values = std::tuple<std::remove_cvref_t<Args>...>;
        auto deliver = delivering<Values>(
            model, [handler = std::move(handler)](Model& target, const Values& values) mutable {
                std::apply([&](const auto&... args) { handler(target, args...); }, values);
            });
        connections_.add(source.connect(
            [deliver = std::move(deliver)](Args... args) { deliver(Values(args...)); }));
    }

    /// Calls `notify(model)` after every change of any of `sources` (Published values, lists
    /// or signals): a model that shows another object's state announces that object's
    /// changes as its own.
    template <class Model, class Notify, class... Sources>
    requires std::invocable<Notify&, Model&>
    void forward(const std::shared_ptr<Model>& model, Notify notify, const Sources&... sources) {
        auto deliver = delivering<std::tuple<>>(
            model, [notify = std::move(notify)](Model& target, const std::tuple<>&) mutable {
                notify(target);
            });
        (connections_.add(
             changeSignal(sources).connect([deliver](const auto&...) { deliver(std::tuple<>()); })),
         ...);
    }

    /// Ends every subscription; values already on their way are still delivered.
    void clear() { connections_.clear(); }

private:
    // Decides which values pass; `last` is the value the next one is compared with.
    template <class U> class Gate {
    public:
        explicit Gate(Delivery rule) : rule_(rule) {}

        bool passesFirst(const U& value) {
            remember(value);
            return rule_ == Delivery::everyValue || rule_ == Delivery::distinctValues;
        }

        bool passes(const U& value) {
            if (rule_ == Delivery::everyValue || rule_ == Delivery::laterValues) {
                return true;
            }
            if constexpr (std::equality_comparable<U>) {
                if (last_ && *last_ == value) {
                    return false;
                }
                last_ = value;
                return true;
            } else {
                assert(false && "the distinct rules compare values, which this type cannot");
                return true;
            }
        }

    private:
        void remember(const U& value) {
            if constexpr (std::equality_comparable<U>) {
                if (rule_ == Delivery::distinctValues || rule_ == Delivery::changes) {
                    last_ = value;
                }
            }
        }

        Delivery rule_;
        std::optional<U> last_;
    };

    // Posts each value to the main queue, where the handler runs if the model still lives.
    template <class Value, class Model, class Handler>
    std::function<void(Value)> delivering(const std::shared_ptr<Model>& model, Handler handler) {
        auto shared = std::make_shared<Handler>(std::move(handler));
        assertMainThread(mainQueue_);
        return [&queue = mainQueue_, weak = std::weak_ptr<Model>(model), shared](Value value) {
            // The rules keep state per subscription; sources emit on the main thread.
            assertMainThread(queue);
            queue.post([weak, shared, value = std::move(value)] {
                if (const std::shared_ptr<Model> target = weak.lock()) {
                    (*shared)(*target, value);
                }
            });
        };
    }

    template <class T> static const auto& changeSignal(const Published<T>& source) {
        return source.changed;
    }
    template <class Row> static const auto& changeSignal(const PublishedList<Row>& source) {
        return source.changed;
    }
    template <class... Args> static const auto& changeSignal(const Signal<Args...>& source) {
        return source;
    }

    MainQueue& mainQueue_;
    ConnectionBag connections_;
};

} // namespace larkvale
