#include "Components/Views/SettingStepperRow.h"

#include "Components/Views/BezeledTextField.h"
#include "Components/Views/Stepper.h"
#include "Components/Views/TextLabel.h"

#include <QHBoxLayout>

namespace larkvale {

SettingStepperRow::SettingStepperRow(const ViewEnvironment& environment, const QString& title,
                                     Binding<std::int64_t> value, IntegerRange range,
                                     const QString& unit, QWidget* parent)
    : ComponentWidget(environment, parent), value_(std::move(value)), range_(range),
      draft_(IntegerDraft::text(value_.get())),
      title_(new TextLabel(environment, TextStyle::font(FontRole::body), title)),
      field_(new BezeledTextField(environment)), stepper_(new Stepper(environment, value_, range)),
      unit_(new TextLabel(environment,
                          TextStyle::font(FontRole::body).colored(TextStyles::secondary), unit)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(title_);
    layout->addStretch(1);
    layout->addWidget(field_);
    layout->addWidget(stepper_);
    layout->addWidget(unit_);

    field_->setFixedWidth(static_cast<int>(fieldWidth));
    field_->setAlignment(Qt::AlignRight);
    field_->setAccessibleName(title);
    field_->setOnSubmit([this] { commitDraft(); });
    field_->setOnEndEditing([this] { commitDraft(); });
    fieldBinding_ = bindText(*field_, draft_.binding());
    // Also for owners that announce nothing: the field shows what a step left.
    stepper_->setOnStep([this] { draft_.set(IntegerDraft::text(value_.get())); });

    // Any change of the value after the row stands shows in the field; the first value came
    // in with the draft.
    valueObservation_ =
        value_.observe([this](const std::int64_t& next) { draft_.set(IntegerDraft::text(next)); });
}

void SettingStepperRow::commitDraft() {
    if (const auto committed = IntegerDraft::committedValue(draft_.value(), range_)) {
        value_.set(*committed);
    }
    draft_.set(IntegerDraft::text(value_.get()));
    stepper_->refresh();
}

void SettingStepperRow::setTitle(const QString& title) {
    title_->setTextIfChanged(title);
    if (field_->accessibleName() != title) {
        field_->setAccessibleName(title);
    }
}

void SettingStepperRow::setUnit(const QString& unit) {
    unit_->setTextIfChanged(unit);
}

} // namespace larkvale
