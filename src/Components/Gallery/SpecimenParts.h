#pragma once

#include "Components/TextStyle.h"
#include "Components/ViewEnvironment.h"
#include "Components/Views/TextLabel.h"

#include <QString>
#include <QVBoxLayout>
#include <QWidget>

namespace larkvale::specimen {

/// A sheet's column of specimens: 16 px around (the top may differ), `spacing` between.
inline QVBoxLayout* column(QWidget& widget, int spacing, int top = 16) {
    auto* layout = new QVBoxLayout(&widget);
    layout->setContentsMargins(16, top, 16, 16);
    layout->setSpacing(spacing);
    return layout;
}

/// The name of a group of specimens, in capitals.
inline TextLabel* heading(const ViewEnvironment& environment, const QString& value) {
    return new TextLabel(environment, TextStyles::eyebrow, value.toUpper());
}

/// A specimen's note, under it.
inline TextLabel* caption(const ViewEnvironment& environment, const QString& value) {
    return new TextLabel(environment, TextStyles::secondaryCaption, value);
}

} // namespace larkvale::specimen
