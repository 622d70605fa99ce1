#include "Components/Views/DataTableRow.h"

#include "Components/AccessibilityText.h"
#include "Components/Contrast.h"
#include "Components/MinuteStripGeometry.h"
#include "Components/Palette.h"
#include "Components/TextStyle.h"
#include "Components/Views/Accessibility.h"
#include "Components/Views/DetailGrid.h"
#include "Components/Views/ElidedLabel.h"
#include "Components/Views/InlineNoticeLine.h"
#include "Components/Views/LinkButton.h"
#include "Components/Views/MinuteActivityStrip.h"
#include "Components/Views/Painting.h"
#include "Components/Views/QtColor.h"
#include "Components/Views/QtText.h"
#include "Components/Views/Symbol.h"
#include "Components/Views/TextFonts.h"

#include <QAction>
#include <QEvent>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QStyleOptionFocusRect>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

namespace larkvale {

namespace {

constexpr auto menuTitle = "Block and purge\u2026";

/// The row's kind: its label in small caption type and the kind's colour, on a capsule of
/// that colour at 15 %.
class RowTypeBadge final : public ComponentWidget {
public:
    RowTypeBadge(const ViewEnvironment& environment, TableRowType type)
        : ComponentWidget(environment), type_(type) {
        setObjectName(QStringLiteral("badge"));
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        setFont(TextFonts::font(TextStyle::font(FontRole::caption2)));
    }

    void setType(TableRowType type) {
        if (type == type_) {
            return;
        }
        type_ = type;
        updateGeometry();
        update();
    }

    QSize sizeHint() const override {
        const QFontMetricsF metrics(font());
        return QSize(static_cast<int>(std::ceil(metrics.horizontalAdvance(label()))) + 2 * padX,
                     static_cast<int>(std::ceil(metrics.height())) + 2 * padY);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const Color tint = Palette::color(type_).resolve(theme());
        const QColor ink = toQColor(tint);
        const QRectF box(rect());
        const PixelCache::Key key{static_cast<double>(type_), static_cast<double>(ink.rgba()),
                                  static_cast<double>(theme().appearance)};
        pixels_.paint(painter, box, key, font(), [&](QPainter& target) {
            target.setRenderHint(QPainter::Antialiasing);
            target.fillPath(continuousRoundedRect(box, box.height() / 2), withOpacity(ink, 0.15));
            target.setFont(font());
            // The label in its colour, moved until it reads on its own tint.
            const Color surface = Contrast::hardestSurface(theme().appearance).blended(0.15, tint);
            target.setPen(toQColor(Contrast::legible(tint, surface)));
            const QFontMetricsF metrics(font());
            target.drawText(QPointF(padX, padY + metrics.ascent()), label());
        });
    }

    void changeEvent(QEvent* event) override {
        ComponentWidget::changeEvent(event);
        if (event->type() == QEvent::ApplicationFontChange) {
            setFont(TextFonts::font(TextStyle::font(FontRole::caption2)));
            pixels_.clear();
            updateGeometry();
        }
    }

    void hideEvent(QHideEvent* event) override {
        ComponentWidget::hideEvent(event);
        pixels_.clear();
    }

private:
    static constexpr int padX = 7;
    static constexpr int padY = 2;

    QString label() const { return qText(Palette::label(type_)); }

    TableRowType type_;
    // The capsule and its label: the same on many rows, and repainted as rows move.
    PixelCache pixels_;
};

/// The row's action menu: a borderless "hand.raised" button without a menu indicator.
class RowActionsButton final : public QToolButton {
public:
    RowActionsButton(const ViewEnvironment& environment, std::vector<RowAction>& actions)
        : environment_(environment), actions_(actions),
          environmentChange_(
              environment.changed().connect([this](const EnvironmentValues&) { update(); })) {
        setObjectName(QStringLiteral("actions"));
        setFixedSize(DataTableRow::actionControlWidth, DataTableRow::actionControlHeight);
        setToolTip(QString::fromUtf8(menuTitle));
        setAccessibleName(QString::fromUtf8(menuTitle));
        setAutoRaise(true);
        setFocusPolicy(Qt::TabFocus);
        setPopupMode(QToolButton::InstantPopup);
        auto* menu = new QMenu(this);
        // Built as it opens, so it always runs the row's newest callbacks.
        connect(menu, &QMenu::aboutToShow, this, [this, menu] { fill(*menu); });
        setMenu(menu);
    }

    void fill(QMenu& menu) {
        menu.clear();
        menu.addSection(QString::fromUtf8(menuTitle));
        for (const auto& action : actions_) {
            auto perform = action.perform;
            menu.addAction(qText(action.title), [perform] {
                if (perform) {
                    perform();
                }
            });
        }
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const Theme theme = environment_.theme();
        if (isDown() || underMouse()) {
            painter.fillPath(continuousRoundedRect(QRectF(rect()), 5),
                             toQColor(ColorToken::named(SystemColor::tertiaryFill), theme));
        }
        const QRectF symbol(QPointF(0, 0), QSizeF(14, 14));
        Symbols::paint(painter, symbol.translated(QRectF(rect()).center() - symbol.center()),
                       QStringLiteral("hand.raised"), toQColor(TextStyles::secondary, theme));
        if (hasFocus()) {
            QStyleOptionFocusRect focus;
            focus.initFrom(this);
            style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
        }
    }

private:
    const ViewEnvironment& environment_;
    std::vector<RowAction>& actions_;
    Connection environmentChange_;
};

QHBoxLayout* line(QWidget& widget, int spacing) {
    auto* layout = new QHBoxLayout(&widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

ElidedLabel* dot(const ViewEnvironment& environment) {
    auto* label = new ElidedLabel(environment, TextStyles::secondaryCaption, QStringLiteral("·"));
    label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return label;
}

} // namespace

DataTableRow::DataTableRow(const ViewEnvironment& environment, TableRow row, bool expanded,
                           QWidget* parent)
    : ComponentWidget(environment, parent), expanded_(expanded) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, verticalPadding, 0, verticalPadding);
    column->setSpacing(3);

    auto* mainLine = new QHBoxLayout;
    mainLine->setSpacing(columnSpacing);
    // Time, title and duration stand on one baseline.
    auto* group = new QWidget;
    auto* groupLayout = line(*group, columnSpacing);
    timestamp_ = new ElidedLabel(environment, TextStyles::timestamp);
    timestamp_->setObjectName(QStringLiteral("timestamp"));
    timestamp_->setFixedWidth(timestampWidth);
    title_ = new ElidedLabel(environment, TextStyles::body);
    title_->setObjectName(QStringLiteral("title"));
    duration_ = new ElidedLabel(environment, TextStyles::timestamp);
    duration_->setObjectName(QStringLiteral("duration"));
    duration_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    for (QWidget* part : std::initializer_list<QWidget*>{timestamp_, title_, duration_}) {
        groupLayout->addWidget(part, 0, Qt::AlignTop);
    }
    group->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    mainLine->addWidget(group, 0, Qt::AlignVCenter);
    mainLine->addSpacerItem(new QSpacerItem(8, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    badge_ = new RowTypeBadge(environment, TableRowType::app);
    mainLine->addWidget(badge_, 0, Qt::AlignVCenter);
    actionsButton_ = new RowActionsButton(environment, actions_);
    // Without actions an empty space of the control's size keeps the badges aligned.
    actionsSpace_ = new QWidget;
    actionsSpace_->setFixedSize(actionControlWidth, actionControlHeight);
    mainLine->addWidget(actionsButton_, 0, Qt::AlignVCenter);
    mainLine->addWidget(actionsSpace_, 0, Qt::AlignVCenter);
    column->addLayout(mainLine);

    alignBaselines();
    toggleAction_ = new QAction(this);
    connect(toggleAction_, &QAction::triggered, this, [this] { toggle(); });
    addAction(toggleAction_);
    setRow(std::move(row));
}

ValueChange DataTableRow::setRow(TableRow row) {
    actions_ = row.actions;
    if (notice_ != nullptr && row.notice) {
        notice_->setNotice(*row.notice);
    }
    const auto change = row_.set(std::move(row));
    if (change != ValueChange::unchanged) {
        display(row_.get());
    }
    return change;
}

void DataTableRow::display(const TableRow& row) {
    const TableRowShape shape = TableRowShape::of(row);
    // The user's, made once: rows are built and rebuilt often.
    static const Calendar calendar = Calendar::current();
    static const DisplayLocale locale = DisplayLocale::current();
    timestamp_->setText(timestampText(row.timestamp, calendar, locale));
    title_->setText(qText(row.title));
    duration_->setVisible(row.duration.has_value());
    duration_->setText(row.duration ? qText(*row.duration) : QString());
    static_cast<RowTypeBadge*>(badge_)->setType(row.rowType);
    actionsButton_->setVisible(!row.actions.empty());
    actionsSpace_->setVisible(row.actions.empty());

    // The actions' entries for assistive technologies, one per menu entry.
    while (rowActions_.size() > row.actions.size()) {
        delete rowActions_.back();
        rowActions_.pop_back();
    }
    while (rowActions_.size() < row.actions.size()) {
        const std::size_t index = rowActions_.size();
        auto* action = new QAction(this);
        connect(action, &QAction::triggered, this, [this, index] {
            if (index < actions_.size() && actions_[index].perform) {
                const auto perform = actions_[index].perform;
                perform();
            }
        });
        addAction(action);
        rowActions_.push_back(action);
    }
    for (std::size_t i = 0; i < row.actions.size(); ++i) {
        rowActions_[i]->setText(qText(row.actions[i].title));
    }

    if (shape.secondBlock || secondBlock_ != nullptr) {
        showSecondBlock(row, shape);
    }
    updateAccessibility();
}

void DataTableRow::showSecondBlock(const TableRow& row, const TableRowShape& shape) {
    const ViewEnvironment& env = environment();
    if (secondBlock_ == nullptr) {
        secondBlock_ = new QWidget;
        secondBlock_->setObjectName(QStringLiteral("secondBlock"));
        auto* block = new QVBoxLayout(secondBlock_);
        block->setContentsMargins(secondBlockIndent, 0, 0, 0);
        block->setSpacing(6);
        static_cast<QVBoxLayout*>(layout())->addWidget(secondBlock_);
    }
    auto* block = static_cast<QVBoxLayout*>(secondBlock_->layout());
    secondBlock_->setVisible(shape.secondBlock);

    // Parts are made the first time a row needs them: most rows need few.
    if (shape.subtitleLine && subtitleLine_ == nullptr) {
        subtitleLine_ = new QWidget;
        auto* parts = line(*subtitleLine_, 4);
        subtitle_ = new ElidedLabel(env, TextStyles::secondaryCaption, {}, Qt::ElideMiddle);
        subtitle_->setObjectName(QStringLiteral("subtitle"));
        noticeDot_ = dot(env);
        toggleDot_ = dot(env);
        toggle_ = new LinkButton(env, QStringLiteral("Show more"));
        toggle_->setObjectName(QStringLiteral("toggle"));
        connect(toggle_, &QAbstractButton::clicked, this, [this] { toggle(); });
        parts->addWidget(subtitle_, 0, Qt::AlignVCenter);
        parts->addWidget(noticeDot_, 0, Qt::AlignVCenter);
        parts->addWidget(toggleDot_, 0, Qt::AlignVCenter);
        parts->addWidget(toggle_, 0, Qt::AlignVCenter);
        parts->addStretch(1);
        block->insertWidget(0, subtitleLine_);
    }
    if (row.notice && notice_ == nullptr) {
        notice_ = new InlineNoticeLine(env, *row.notice);
        notice_->setObjectName(QStringLiteral("notice"));
        auto* parts = static_cast<QHBoxLayout*>(subtitleLine_->layout());
        parts->insertWidget(parts->indexOf(noticeDot_) + 1, notice_, 0, Qt::AlignVCenter);
        noticeAction_ = new QAction(this);
        connect(noticeAction_, &QAction::triggered, notice_, [this] { notice_->link().click(); });
        addAction(noticeAction_);
    }
    if (shape.activityLine && activityLine_ == nullptr) {
        activityLine_ = new QWidget;
        auto* parts = line(*activityLine_, 8);
        strip_ = new MinuteActivityStrip(env);
        strip_->setObjectName(QStringLiteral("strip"));
        totals_ = new ElidedLabel(env, TextStyles::secondaryCaption);
        totals_->setObjectName(QStringLiteral("totals"));
        parts->addWidget(strip_, 0, Qt::AlignVCenter);
        parts->addWidget(totals_, 0, Qt::AlignVCenter);
        parts->addStretch(1);
        block->insertWidget(subtitleLine_ != nullptr ? 1 : 0, activityLine_);
    }
    if (!row.details.empty() && details_ == nullptr) {
        details_ = new DetailGrid(env);
        details_->setObjectName(QStringLiteral("details"));
        block->addWidget(details_);
    }

    if (subtitleLine_ != nullptr) {
        subtitleLine_->setVisible(shape.subtitleLine);
        subtitle_->setVisible(row.subtitle.has_value());
        subtitle_->setText(row.subtitle ? qText(*row.subtitle) : QString());
        noticeDot_->setVisible(shape.noticeSeparator);
        toggleDot_->setVisible(shape.toggleSeparator);
        toggle_->setVisible(shape.toggle);
        toggle_->setTitle(expanded_ ? QStringLiteral("Show less") : QStringLiteral("Show more"));
    }
    if (notice_ != nullptr) {
        notice_->setVisible(row.notice.has_value());
        noticeAction_->setVisible(row.notice.has_value());
        if (row.notice) {
            notice_->setNotice(*row.notice);
            noticeAction_->setText(qText(row.notice->linkTitle));
        }
    }
    if (activityLine_ != nullptr) {
        activityLine_->setVisible(shape.activityLine);
        strip_->setVisible(shape.strip);
        strip_->setMinutes(row.activity);
        totals_->setVisible(row.totals.has_value());
        totals_->setText(row.totals ? qText(*row.totals) : QString());
    }
    if (details_ != nullptr) {
        details_->setDetails(row.details);
        details_->setVisible(expanded_ && !row.details.empty());
    }
}

void DataTableRow::setExpanded(bool expanded) {
    if (expanded == expanded_) {
        return;
    }
    expanded_ = expanded;
    if (row_.hasValue() && secondBlock_ != nullptr) {
        showSecondBlock(row_.get(), TableRowShape::of(row_.get()));
    }
    updateAccessibility();
}

void DataTableRow::toggle() {
    if (!row_.hasValue() || row_->details.empty()) {
        return;
    }
    setExpanded(!expanded_);
    if (onExpandedChanged) {
        onExpandedChanged(expanded_);
    }
}

int DataTableRow::heightAt(int width) const {
    return hasHeightForWidth() ? heightForWidth(width) : sizeHint().height();
}

void DataTableRow::alignBaselines() {
    // Caption texts beside the callout title move down to its baseline.
    const int offset = static_cast<int>(
        std::lround(QFontMetricsF(TextFonts::font(TextStyles::body)).ascent() -
                    QFontMetricsF(TextFonts::font(TextStyles::timestamp)).ascent()));
    timestamp_->setContentsMargins(0, std::max(0, offset), 0, 0);
    duration_->setContentsMargins(0, std::max(0, offset), 0, 0);
    title_->setContentsMargins(0, std::max(0, -offset), 0, 0);
}

void DataTableRow::changeEvent(QEvent* event) {
    ComponentWidget::changeEvent(event);
    if (event->type() == QEvent::ApplicationFontChange) {
        alignBaselines();
    }
}

void DataTableRow::updateAccessibility() {
    if (!row_.hasValue()) {
        return;
    }
    const TableRow& row = row_.get();
    std::vector<std::string> parts = {
        timestamp_->text().toStdString(), row.title,
        row.duration.value_or(""),        Palette::label(row.rowType),
        row.subtitle.value_or(""),        row.notice ? row.notice->text : std::string()};
    if (!row.activity.empty()) {
        parts.push_back(MinuteStripGeometry::accessibilityLabel(row.activity.size()));
    }
    parts.push_back(row.totals.value_or(""));
    if (expanded_) {
        for (const auto& detail : row.details) {
            parts.push_back(detail.label + " " + detail.value);
        }
    }
    Accessibility::combine(*this, QString::fromStdString(AccessibilityText::combined(parts)),
                           QAccessible::ListItem);
    toggleAction_->setVisible(!row.details.empty());
    toggleAction_->setText(expanded_ ? QStringLiteral("Show less") : QStringLiteral("Show more"));
}

QString DataTableRow::timestampText(Date timestamp, const Calendar& calendar,
                                    const DisplayLocale& locale) {
    return qText(
        locale.time(calendar.components(timestamp), DisplayLocale::TimeText::hourMinuteSecond));
}

} // namespace larkvale
