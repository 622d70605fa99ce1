#pragma once

#include "Components/Binding.h"
#include "Core/ErrorReporter.h"
#include "Platform/BackgroundTasks.h"
#include "Platform/MainQueue.h"

#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace larkvale {

/// A page model as everything that may outlive it holds it: callbacks of row actions and
/// timers, bindings of controls, background loads. Page models are owned by shared
/// pointers; these hold a weak one, so they neither keep a model alive nor reach into one
/// that is gone.
template <class Model> class WeakModel {
public:
    explicit WeakModel(const std::shared_ptr<Model>& model) : model_(model) {}

    std::shared_ptr<Model> lock() const { return model_.lock(); }

    /// A callback that calls `action(model, args...)` while the model lives and does
    /// nothing afterwards.
    template <class Action> auto callback(Action action) const {
        return [model = model_, action = std::move(action)](auto&&... args) mutable {
            if (const std::shared_ptr<Model> target = model.lock()) {
                action(*target, std::forward<decltype(args)>(args)...);
            }
        };
    }

    /// A two-way binding: reads `get(model)`, or `fallback` once the model is gone; writes
    /// go to `set(model, value)` while the model lives and are dropped afterwards.
    template <class T, class Get, class Set>
    requires std::invocable<Get&, const Model&> && std::invocable<Set&, Model&, const T&> Binding<T>
    binding(T fallback, Get get, Set set)
    const {
        return Binding<T>(
            [model = model_, fallback = std::move(fallback), get = std::move(get)]() -> T {
                const std::shared_ptr<Model> target = model.lock();
                return target ? T(get(std::as_const(*target))) : fallback;
            },
            callback([set = std::move(set)](Model& target, const T& value) mutable {
                set(target, value);
            }));
    }

    /// Runs `work()` in the background, then `finish(model, result)` on the main thread if
    /// the model still lives; otherwise the result is dropped there. `work` must not touch
    /// the model: it captures its own inputs. A `work` that throws is reported as an
    /// unexpected failure, and `finish` is not called.
    template <class Work, class Finish>
    void load(BackgroundTasks& tasks, MainQueue& mainQueue, Work work, Finish finish) const {
        using Value = detail::BackgroundValue<Work>;
        runInBackground(
            tasks, mainQueue, std::move(work),
            [model = model_, finish = std::move(finish)](BackgroundResult<Value> result) mutable {
                const std::shared_ptr<Model> target = model.lock();
                if (!target) {
                    return;
                }
                if (!result.hasValue()) {
                    reportFailure(result.error());
                    return;
                }
                if constexpr (std::is_void_v<Value>) {
                    finish(*target);
                } else {
                    finish(*target, std::move(result.value()));
                }
            });
    }

private:
    static void reportFailure(const std::exception_ptr& error) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& failure) {
            ErrorReporter::shared().report(failure, "loading a page's data");
        } catch (...) {
            ErrorReporter::shared().report("unknown exception", std::nullopt,
                                           "loading a page's data");
        }
    }

    std::weak_ptr<Model> model_;
};

} // namespace larkvale
