#include "Components/Testing/FakeViewEnvironment.h"

namespace larkvale {

namespace detail {

FakeEnvironmentParts::FakeEnvironmentParts(Date startDate)
    : wallClock_(startDate), queue_(wallClock_), start_(startDate),
      ticker_(queue_, [this] { return Seconds(wallClock_.now() - start_ - jumped_); }) {}

} // namespace detail

FakeViewEnvironment::FakeViewEnvironment(EnvironmentValues values, Date startDate)
    : detail::FakeEnvironmentParts(startDate), ViewEnvironment(wallClock_, ticker_, values) {}

void FakeViewEnvironment::setAppearance(Appearance appearance) {
    auto values = this->values();
    values.appearance = appearance;
    update(values);
}

void FakeViewEnvironment::setReduceMotion(bool on) {
    auto values = this->values();
    values.reduceMotion = on;
    update(values);
}

void FakeViewEnvironment::setAccent(Color accent) {
    auto values = this->values();
    values.accent = accent;
    update(values);
}

} // namespace larkvale
