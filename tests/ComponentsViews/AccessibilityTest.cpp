#include "Components/Views/Accessibility.h"

#include "Components/Testing/FakeViewEnvironment.h"
#include "Components/Views/HatchPattern.h"
#include "Components/Views/PurposeFillView.h"

#include <QAccessible>
#include <QLabel>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace larkvale {
namespace {

TEST(Accessibility, ACompoundRowIsOneElementWithItsComposedName) {
    QWidget row;
    auto* layout = new QVBoxLayout(&row);
    layout->addWidget(new QLabel(QStringLiteral("Productivity")));
    layout->addWidget(new QLabel(QStringLiteral("7.3")));
    Accessibility::combine(row, QStringLiteral("Productivity 7.3 out of 10"));

    QAccessibleInterface* element = QAccessible::queryAccessibleInterface(&row);
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->childCount(), 0);
    EXPECT_EQ(element->text(QAccessible::Name), QStringLiteral("Productivity 7.3 out of 10"));
    EXPECT_EQ(element->role(), QAccessible::StaticText);

    Accessibility::combine(row, QStringLiteral("Productivity 8.0 out of 10"));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&row)->text(QAccessible::Name),
              QStringLiteral("Productivity 8.0 out of 10"));
    EXPECT_TRUE(Accessibility::isCombined(row));

    // An unmarked container still shows its children.
    QWidget plain;
    auto* plainLayout = new QVBoxLayout(&plain);
    plainLayout->addWidget(new QLabel(QStringLiteral("a")));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&plain)->childCount(), 1);
}

TEST(Accessibility, DecorationIsNamelessAndInvisible) {
    FakeViewEnvironment environment;
    HatchPattern hatch(environment);
    PurposeDot dot(environment, PurposeFill::unclear(), 8);
    PurposeFillView fill(environment, PurposeFill::activity());
    QWidget marked;
    Accessibility::hide(marked);
    for (QWidget* widget : std::initializer_list<QWidget*>{&hatch, &dot, &fill, &marked}) {
        EXPECT_TRUE(Accessibility::isHidden(*widget));
        QAccessibleInterface* element = QAccessible::queryAccessibleInterface(widget);
        ASSERT_NE(element, nullptr);
        EXPECT_TRUE(element->state().invisible);
        EXPECT_TRUE(element->text(QAccessible::Name).isEmpty());
        EXPECT_EQ(element->childCount(), 0);
    }
}

} // namespace
} // namespace larkvale
