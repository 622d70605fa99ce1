#pragma once

#include "Components/KeyedChildren.h"

#include <QBoxLayout>
#include <QPointer>
#include <QWidget>
#include <utility>

namespace larkvale {

/// Puts `widgets` into `layout` (a box layout, or any layout with insertWidget(index,
/// widget)) in this order from `firstIndex` on, moving only those not already in place (a
/// widget taken out and put back keeps its state, but moving it costs a relayout).
template <class Layout>
void placeInOrder(Layout& layout, const std::vector<QWidget*>& widgets, int firstIndex = 0) {
    int index = firstIndex;
    for (QWidget* widget : widgets) {
        const int current = layout.indexOf(widget);
        if (current != index) {
            if (current >= 0) {
                layout.removeWidget(widget);
            }
            layout.insertWidget(index, widget);
        }
        ++index;
    }
}

/// The child widgets of a list in a box layout (or another layout placeInOrder() takes),
/// reconciled by id: a kept id keeps its widget (and its animation, expansion or draft), a
/// new id gets a new widget, a vanished one's widget is deleted.
template <class Id, class Hash = std::hash<Id>, class Layout = QBoxLayout> class KeyedWidgets {
public:
    explicit KeyedWidgets(Layout& layout, int firstIndex = 0)
        : layout_(layout), firstIndex_(firstIndex) {}

    /// `create(value)` returns a new widget; `update(widget, value)` refreshes a kept one
    /// (through its compare-first setters).
    template <class Values, class IdOf, class Create, class Update>
    Reconciliation show(const Values& values, IdOf&& idOf, Create&& create, Update&& update) {
        const auto result = children_.reconcile(
            values, std::forward<IdOf>(idOf),
            [&](const auto& value) { return QPointer<QWidget>(create(value)); },
            [&](QPointer<QWidget>& widget, const auto& value) {
                if (widget) {
                    update(*widget, value);
                }
            },
            [&](QPointer<QWidget>& widget) {
                if (widget) {
                    layout_.removeWidget(widget);
                    delete widget.data();
                }
            });
        std::vector<QWidget*> ordered;
        ordered.reserve(children_.size());
        for (const auto& entry : children_.entries()) {
            if (entry.child) {
                ordered.push_back(entry.child.data());
            }
        }
        placeInOrder(layout_, ordered, firstIndex_);
        return result;
    }

    /// The widget showing `id`, or null.
    QWidget* widget(const Id& id) {
        auto* child = children_.find(id);
        return child != nullptr ? child->data() : nullptr;
    }
    std::size_t size() const { return children_.size(); }

private:
    Layout& layout_;
    int firstIndex_;
    KeyedChildren<Id, QPointer<QWidget>, Hash> children_;
};

} // namespace larkvale
