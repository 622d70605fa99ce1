#include "Components/Views/Accessibility.h"

#include <QAccessibleWidget>
#include <QAction>
#include <QVariant>

namespace larkvale::Accessibility {

namespace {

constexpr const char* modeProperty = "larkvaleAccessibility";
constexpr const char* nameProperty = "larkvaleAccessibleName";
constexpr const char* roleProperty = "larkvaleAccessibleRole";

QString modeOf(const QObject& object) {
    return object.property(modeProperty).toString();
}

/// One element for a whole row: the composed name, and no children of its own.
class CombinedElement final : public QAccessibleWidget {
public:
    CombinedElement(QWidget* widget, QAccessible::Role role) : QAccessibleWidget(widget, role) {}

    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) {
            return widget()->property(nameProperty).toString();
        }
        return QAccessibleWidget::text(t);
    }

    // The row's buttons are not announced on their own: what they do is offered as the
    // element's actions, one per visible QAction of the widget.
    QStringList actionNames() const override {
        QStringList names = QAccessibleWidget::actionNames();
        for (const QAction* action : offered()) {
            names << action->text();
        }
        return names;
    }

    void doAction(const QString& name) override {
        for (QAction* action : offered()) {
            if (action->text() == name) {
                action->trigger();
                return;
            }
        }
        QAccessibleWidget::doAction(name);
    }

private:
    QList<QAction*> offered() const {
        QList<QAction*> actions;
        for (QAction* action : widget()->actions()) {
            if (action->isVisible() && action->isEnabled() && !action->text().isEmpty()) {
                actions << action;
            }
        }
        return actions;
    }
};

/// Decoration: nameless and invisible to assistive technologies.
class HiddenElement final : public QAccessibleWidget {
public:
    explicit HiddenElement(QWidget* widget) : QAccessibleWidget(widget, QAccessible::NoRole) {}

    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    QString text(QAccessible::Text) const override { return {}; }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.invisible = true;
        s.focusable = false;
        return s;
    }
};

QAccessibleInterface* elementFor(const QString&, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (widget == nullptr) {
        return nullptr;
    }
    const QString mode = modeOf(*widget);
    if (mode == QLatin1String("combined")) {
        const auto role = static_cast<QAccessible::Role>(widget->property(roleProperty).toInt());
        return new CombinedElement(widget, role);
    }
    if (mode == QLatin1String("hidden")) {
        return new HiddenElement(widget);
    }
    return nullptr;
}

void installFactoryOnce() {
    static const bool installed = [] {
        QAccessible::installFactory(elementFor);
        return true;
    }();
    (void)installed;
}

// An element made before the widget was marked keeps its old kind; drop it so the next
// query makes the right one. Elements exist only once an assistive technology asked.
void forgetElement(QWidget& widget) {
    if (!QAccessible::isActive()) {
        return;
    }
    if (auto* existing = QAccessible::queryAccessibleInterface(&widget)) {
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(existing));
    }
}

void mark(QWidget& widget, const char* mode) {
    installFactoryOnce();
    if (modeOf(widget) != QLatin1String(mode)) {
        widget.setProperty(modeProperty, QString::fromLatin1(mode));
        forgetElement(widget);
    }
}

} // namespace

void combine(QWidget& row, const QString& name, QAccessible::Role role) {
    const bool renamed = row.property(nameProperty).toString() != name;
    const bool newRole = row.property(roleProperty).toInt() != static_cast<int>(role);
    row.setProperty(nameProperty, name);
    row.setProperty(roleProperty, static_cast<int>(role));
    if (newRole) {
        row.setProperty(modeProperty, QVariant());
    }
    mark(row, "combined");
    if (renamed && QAccessible::isActive()) {
        QAccessibleEvent event(&row, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
}

void hide(QWidget& decoration) {
    mark(decoration, "hidden");
}

bool isCombined(const QWidget& widget) {
    return modeOf(widget) == QLatin1String("combined");
}

bool isHidden(const QWidget& widget) {
    return modeOf(widget) == QLatin1String("hidden");
}

} // namespace larkvale::Accessibility
