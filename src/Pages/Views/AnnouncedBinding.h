#pragma once

#include "Components/Binding.h"
#include "Platform/Connection.h"
#include "Platform/Signal.h"

#include <utility>

namespace larkvale {

/// A page model's binding that its control follows: the model announces changes as a whole,
/// not per value, so each announcement re-reads the value and hands it to whatever observes
/// the binding. Must outlive the bindings made from it; neither copied nor moved.
template <class T> class AnnouncedBinding {
public:
    /// `announcement` must outlive this.
    AnnouncedBinding(Binding<T> source, const Signal<>& announcement)
        : source_(std::move(source)), announcement_(announcement.connect([this] { announce(); })) {}
    AnnouncedBinding(const AnnouncedBinding&) = delete;
    AnnouncedBinding& operator=(const AnnouncedBinding&) = delete;

    /// Reads and writes go to the model's binding; observers see every announcement.
    Binding<T> binding() const {
        return Binding<T>([source = source_] { return source.get(); },
                          [source = source_](const T& value) { source.set(value); }, &changed_);
    }

    /// Hands the value as it reads now to the observers, for a change announced elsewhere.
    void announce() { changed_.emit(source_.get()); }

private:
    Binding<T> source_;
    Emitter<const T&> changed_;
    Connection announcement_;
};

} // namespace larkvale
