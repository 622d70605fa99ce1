#include "Components/Views/ListCard.h"

#include "Components/Views/Accessibility.h"

#include <QPainter>

namespace larkvale {

namespace {

constexpr int rowPadding = 8;

/// A hairline across the card.
class Divider final : public ComponentWidget {
public:
    explicit Divider(const ViewEnvironment& environment) : ComponentWidget(environment) {
        setObjectName(QStringLiteral("divider"));
        setFixedHeight(1);
        Accessibility::hide(*this);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), color(ColorToken::named(SystemColor::separator)));
    }
};

} // namespace

ListCard::ListCard(const ViewEnvironment& environment, QWidget* parent)
    : FilledPanel(environment, parent) {
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(14, 4, 14, 4);
    column_->setSpacing(0);
    entries_.emplace(*column_);
}

QWidget* ListCard::wrap(QWidget* row) {
    auto* entry = new QWidget;
    auto* layout = new QVBoxLayout(entry);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* padded = new QWidget;
    auto* padding = new QVBoxLayout(padded);
    padding->setContentsMargins(0, rowPadding, 0, rowPadding);
    padding->addWidget(row);
    layout->addWidget(padded);
    layout->addWidget(new Divider(environment()));
    return entry;
}

QWidget* ListCard::content(QWidget& entry) {
    auto* padded = entry.layout()->itemAt(0)->widget();
    return padded->layout()->itemAt(0)->widget();
}

QWidget* ListCard::row(int index) const {
    QLayoutItem* item = column_->itemAt(index);
    return item != nullptr && item->widget() != nullptr ? content(*item->widget()) : nullptr;
}

bool ListCard::hasDivider(int index) const {
    QLayoutItem* item = column_->itemAt(index);
    return item != nullptr && item->widget() != nullptr &&
           !item->widget()->layout()->itemAt(1)->widget()->isHidden();
}

void ListCard::setDivider(std::size_t index, bool shown) {
    QLayoutItem* item = column_->itemAt(static_cast<int>(index));
    if (item != nullptr && item->widget() != nullptr) {
        item->widget()->layout()->itemAt(1)->widget()->setVisible(shown);
    }
}

} // namespace larkvale
