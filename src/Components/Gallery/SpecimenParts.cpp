#include "Components/Gallery/SpecimenParts.h"

#include "Components/TextStyle.h"
#include "Components/ViewEnvironment.h"
#include "Components/Views/TextLabel.h"

#include <QString>
#include <QVBoxLayout>
#include <QWidget>

namespace larkvale::specimen {

QVBoxLayout* column(QWidget& widget, int spacing, int top) {
    auto* layout = new QVBoxLayout(&widget);
    layout->setContentsMargins(16, top, 16, 16);
    layout->setSpacing(spacing);
    return layout;
}

TextLabel* heading(const ViewEnvironment& environment, const QString& value) {
    return new TextLabel(environment, TextStyles::eyebrow, value.toUpper());
}

TextLabel* caption(const ViewEnvironment& environment, const QString& value) {
    return new TextLabel(environment, TextStyles::secondaryCaption, value);
}

} // namespace larkvale::specimen
