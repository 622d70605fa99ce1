#pragma once

#include <QAccessible>
#include <QString>
#include <QWidget>

/// How the kit's widgets present themselves to assistive technologies.
namespace larkvale::Accessibility {

/// Makes `row` one accessibility element named `name` whose children are not announced on
/// their own (a compound row reads as one line). Calling it again renames the element.
/// The row's visible QActions (QWidget::addAction) are the element's actions, so what its
/// buttons do stays reachable.
void combine(QWidget& row, const QString& name, QAccessible::Role role = QAccessible::StaticText);

/// Hides a purely decorative widget (a fill, a swatch, a backdrop) from assistive
/// technologies: it has no name and reports itself invisible.
void hide(QWidget& decoration);

/// Whether combine() or hide() applies to `widget`.
bool isCombined(const QWidget& widget);
bool isHidden(const QWidget& widget);

} // namespace larkvale::Accessibility
