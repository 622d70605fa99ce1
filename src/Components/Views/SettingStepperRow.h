#pragma once

#include "Components/Binding.h"
#include "Components/IntegerDraft.h"
#include "Components/Views/ComponentWidget.h"
#include "Components/Views/WidgetBindings.h"

#include <cstdint>
#include <string>

namespace larkvale {

class BezeledTextField;
class Stepper;
class TextLabel;

/// An integer setting: its title, a small right-aligned field to type the number into, a
/// stepper and the unit.
///
/// What is typed stays a draft until Return or until focus leaves the field; then the draft
/// is parsed, clamped into the range and written (even when equal to the value), and the
/// field shows the value as it now stands. Whenever the value changes (the stepper, a
/// commit, or another view writing the same setting) the field shows the new value.
class SettingStepperRow : public ComponentWidget {
    Q_OBJECT

public:
    static constexpr double fieldWidth = 52;

    SettingStepperRow(const ViewEnvironment& environment, const QString& title,
                      Binding<std::int64_t> value, IntegerRange range, const QString& unit,
                      QWidget* parent = nullptr);

    /// Parses the draft into the value, then puts the value's text back into the draft.
    void commitDraft();

    const std::string& draft() const { return draft_.value(); }
    BezeledTextField& field() const { return *field_; }
    Stepper& stepper() const { return *stepper_; }

    void setTitle(const QString& title);
    void setUnit(const QString& unit);

private:
    Binding<std::int64_t> value_;
    IntegerRange range_;
    State<std::string> draft_;
    TextLabel* title_;
    BezeledTextField* field_;
    Stepper* stepper_;
    TextLabel* unit_;
    WidgetBinding fieldBinding_;
    Connection valueObservation_;
};

} // namespace larkvale
