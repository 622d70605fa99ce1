#pragma once

#include <QLayout>
#include <QList>

namespace larkvale {

/// The item list of the kit's own layouts: items in order, widgets insertable at a
/// position (so KeyedWidgets can reconcile into them).
class OrderedLayout : public QLayout {
    Q_OBJECT

public:
    using QLayout::QLayout;
    ~OrderedLayout() override;

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    /// Puts `widget` at `index` (at the end when out of range).
    void insertWidget(int index, QWidget* widget);

protected:
    /// Items that take part: visible widgets and anything that is not a widget.
    QList<QLayoutItem*> shownItems() const;

private:
    QList<QLayoutItem*> items_;
};

} // namespace larkvale
