#pragma once

#include "Components/Binding.h"
#include "Components/IntegerDraft.h"
#include "Components/Views/ComponentWidget.h"

#include <cstdint>

namespace larkvale {

class KitButton;

/// Two small stacked arrows that step an integer by one within a range; held down, they
/// repeat. An arrow is disabled at its end of the range.
class Stepper : public ComponentWidget {
    Q_OBJECT

public:
    static constexpr double width = 15;
    static constexpr double height = 22;

    Stepper(const ViewEnvironment& environment, Binding<std::int64_t> value, IntegerRange range,
            QWidget* parent = nullptr);

    /// The owner announced a new value: the arrows' enablement follows.
    void refresh();
    /// Called after each step has written the value.
    void setOnStep(std::function<void()> action) { onStep_ = std::move(action); }

    KitButton& increment() const { return *up_; }
    KitButton& decrement() const { return *down_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void step(int direction);

    Binding<std::int64_t> value_;
    IntegerRange range_;
    KitButton* up_;
    KitButton* down_;
    Connection observation_;
    std::function<void()> onStep_;
};

} // namespace larkvale
