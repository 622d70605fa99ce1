#include "Components/Views/SettingsSection.h"

#include "Components/Palette.h"
#include "Components/SystemColor.h"
#include "Components/Views/Divider.h"
#include "Components/Views/Painting.h"
#include "Components/Views/QtColor.h"
#include "Components/Views/TextBlock.h"
#include "Components/Views/TextLabel.h"

#include <QPainter>
#include <QVBoxLayout>

namespace larkvale {

namespace {

constexpr double boxRadius = 8;
constexpr int rowHorizontalPadding = 10;
constexpr int rowVerticalPadding = 7;

} // namespace

/// The rows on a rounded fill with a border, a hairline between each two, inset from the
/// sides as a grouped form draws them.
class SettingsSection::Box final : public ComponentWidget {
public:
    explicit Box(const ViewEnvironment& environment) : ComponentWidget(environment) {
        layout_ = new QVBoxLayout(this);
        layout_->setContentsMargins(rowHorizontalPadding, 0, rowHorizontalPadding, 0);
        layout_->setSpacing(0);
    }

    void add(QWidget* row) {
        row->setParent(this);
        row->setContentsMargins(0, rowVerticalPadding, 0, rowVerticalPadding);
        layout_->addWidget(row);
        rows_.append(row);
        update();
    }

    const QList<QWidget*>& rows() const { return rows_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF area(rect());
        const bool dark = theme().appearance == Appearance::dark;
        painter.fillPath(continuousRoundedRect(area, boxRadius),
                         dark ? QColor(255, 255, 255, 13) : QColor(255, 255, 255, 190));
        paintHairlineBorder(painter, area, boxRadius, color(Palette::hairline));
        const double line = 1 / displayScale(painter);
        const QColor separator = color(Palette::hairline);
        for (qsizetype i = 1; i < rows_.size(); ++i) {
            if (!rows_[i]->isVisible()) {
                continue;
            }
            const double y = rows_[i]->geometry().top();
            painter.fillRect(QRectF(rowHorizontalPadding, y - line / 2,
                                    width() - 2 * rowHorizontalPadding, line),
                             separator);
        }
    }

private:
    QVBoxLayout* layout_;
    QList<QWidget*> rows_;
};

SettingsSection::SettingsSection(const ViewEnvironment& environment, const QString& title,
                                 const std::optional<QString>& group,
                                 const std::optional<QString>& footer, QWidget* parent)
    : ComponentWidget(environment, parent),
      title_(new TextLabel(environment, TextStyles::sectionTitle, title)),
      box_(new Box(environment)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* header = new QVBoxLayout;
    header->setSpacing(10);
    header->setContentsMargins(0, 0, 0, 6);
    if (group) {
        group_ = new TextLabel(environment,
                               TextStyle::font(FontRole::title)
                                   .weighted(FontWeight::bold)
                                   .colored(ColorToken::named(SystemColor::primary)),
                               *group);
        group_->setContentsMargins(0, 16, 0, 0);
        header->addWidget(group_);
        header->addWidget(new Divider(environment));
    }
    title_->setContentsMargins(rowHorizontalPadding / 2, 0, 0, 0);
    header->addWidget(title_);
    layout->addLayout(header);
    layout->addWidget(box_);
    if (footer) {
        footer_ = new TextBlock(environment, TextStyles::secondaryCaption, *footer);
        auto* below = new QVBoxLayout;
        below->setContentsMargins(rowHorizontalPadding, 6, rowHorizontalPadding, 0);
        below->addWidget(footer_);
        layout->addLayout(below);
    }
}

void SettingsSection::addRow(QWidget* row) {
    box_->add(row);
}

QWidget& SettingsSection::box() const {
    return *box_;
}

QList<QWidget*> SettingsSection::rows() const {
    return box_->rows();
}

} // namespace larkvale
