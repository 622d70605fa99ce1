#include "Pages/Views/AppShell.h"

#include "Components/Views/AppIcons.h"
#include "Components/Views/QtText.h"
#include "Components/Views/Symbol.h"
#include "Components/Views/TextFonts.h"
#include "Components/Views/WindowTitle.h"
#include "Pages/Views/LayoutModule.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>

namespace larkvale {

namespace {

constexpr int toolbarHeight = 38;
constexpr int rowHeight = 28;
constexpr double rowRadius = 6;
constexpr double symbolSide = 16;

constexpr ColorToken sidebarBackground =
    ColorToken::perAppearance(Color::rgb8(240, 240, 243), Color::rgb8(38, 38, 42));
// The quiet fill of a selection that does not hold the keyboard focus.
constexpr ColorToken unemphasizedSelection =
    ColorToken::perAppearance(Color::rgb8(220, 220, 224), Color::rgb8(70, 70, 74));
constexpr ColorToken rowSelection = ColorToken::named(SystemColor::accent).withOpacity(0.18);

/// A hairline between two parts of the shell.
class Hairline final : public ComponentWidget {
public:
    Hairline(const ViewEnvironment& environment, Qt::Orientation orientation)
        : ComponentWidget(environment) {
        if (orientation == Qt::Horizontal) {
            setFixedHeight(1);
        } else {
            setFixedWidth(1);
        }
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter(this).fillRect(rect(), color(ColorToken::named(SystemColor::separator)));
    }
};

/// A plain panel in one colour token.
class Panel final : public ComponentWidget {
public:
    Panel(const ViewEnvironment& environment, ColorToken fill)
        : ComponentWidget(environment), fill_(fill) {}

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), color(fill_)); }

private:
    ColorToken fill_;
};

} // namespace

/// One page of the sidebar: its symbol and title, on a rounded highlight while selected.
class AppShell::SidebarRow final : public QAbstractButton {
public:
    SidebarRow(AppShell& shell, NavigationItem item) : QAbstractButton(&shell), shell_(shell) {
        setCheckable(true);
        setText(qText(NavigationItems::title(item)));
        setAccessibleName(text());
        setFixedHeight(rowHeight);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setCursor(Qt::PointingHandCursor);
        symbol_ = qText(NavigationItems::systemImage(item));
        connect(this, &QAbstractButton::clicked, this,
                [this, item] { shell_.setSidebarSelection(item); });
        // A screen reader toggles the button without a click.
        connect(this, &QAbstractButton::toggled, this, [this, item](bool checked) {
            if (checked) {
                shell_.setSidebarSelection(item);
            } else if (shell_.sidebarSelection() == item) {
                shell_.setSidebarSelection(std::nullopt);
            }
        });
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF frame = QRectF(rect()).adjusted(0, 1, 0, -1);
        if (isChecked()) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(shell_.color(rowSelection));
            painter.drawRoundedRect(frame, rowRadius, rowRadius);
        }
        const QRectF symbol(8, (height() - symbolSide) / 2, symbolSide, symbolSide);
        Symbols::paint(painter, symbol, symbol_,
                       shell_.color(ColorToken::named(isChecked() ? SystemColor::accent
                                                                  : SystemColor::secondary)));
        painter.setFont(TextFonts::font(TextStyle::font(FontRole::body)));
        painter.setPen(shell_.color(ColorToken::named(SystemColor::primary)));
        const QRectF title = frame.adjusted(symbol.right() + 8, 0, -8, 0);
        painter.drawText(title, Qt::AlignVCenter | Qt::AlignLeft,
                         painter.fontMetrics().elidedText(text(), Qt::ElideRight,
                                                          static_cast<int>(title.width())));
    }

private:
    AppShell& shell_;
    QString symbol_;
};

/// The footer under the page rows; selects the Account page and carries its highlight while
/// that page shows. Its whole rectangle takes clicks.
class AppShell::AccountButton final : public QAbstractButton {
public:
    AccountButton(AppShell& shell, QWidget* footer) : QAbstractButton(&shell), shell_(shell) {
        setCheckable(true);
        setAccessibleName(QStringLiteral("Account"));
        setCursor(Qt::PointingHandCursor);
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(10, 8, 10, 8);
        layout->addWidget(footer, 1, Qt::AlignLeft | Qt::AlignVCenter);
        // Clicks on the footer's own parts still reach the button.
        footer->setAttribute(Qt::WA_TransparentForMouseEvents);
        connect(this, &QAbstractButton::clicked, this,
                [this] { shell_.selection_.set(NavigationItem::account); });
        // A screen reader toggles the button without a click.
        connect(this, &QAbstractButton::toggled, this, [this](bool checked) {
            if (checked) {
                shell_.selection_.set(NavigationItem::account);
            } else if (!shell_.sidebarSelection()) {
                shell_.showSelection();
            }
        });
    }

    QSize sizeHint() const override { return layout()->sizeHint(); }
    QSize minimumSizeHint() const override { return layout()->minimumSize(); }

protected:
    void paintEvent(QPaintEvent*) override {
        if (!isChecked()) {
            return;
        }
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(shell_.color(unemphasizedSelection));
        painter.drawRoundedRect(QRectF(rect()), rowRadius, rowRadius);
    }
    // Checked follows the selection only, never a click on its own.
    void nextCheckState() override {}

private:
    AppShell& shell_;
};

AppShell::AppShell(const ViewEnvironment& environment, Binding<NavigationItem> selection,
                   QWidget* accountFooter, QWidget* banner, QWidget* content, QWidget* parent)
    : ComponentWidget(environment, parent), selection_(std::move(selection)) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    // The toolbar row: the window title in the middle.
    auto* toolbar = new Panel(environment, sidebarBackground);
    toolbar->setFixedHeight(toolbarHeight);
    auto* toolbarLayout = new QHBoxLayout(toolbar);
    toolbarLayout->setContentsMargins(12, 0, 12, 0);
    title_ = new WindowTitle(environment, qText(LayoutModule::windowTitle), AppIcons::shared());
    toolbarLayout->addWidget(title_, 0, Qt::AlignCenter);
    outer->addWidget(toolbar);
    outer->addWidget(new Hairline(environment, Qt::Horizontal));

    auto* columns = new QHBoxLayout;
    columns->setContentsMargins(0, 0, 0, 0);
    columns->setSpacing(0);
    outer->addLayout(columns, 1);

    auto* sidebar = new Panel(environment, sidebarBackground);
    sidebar->setObjectName(QStringLiteral("sidebar"));
    sidebar->setFixedWidth(sidebarWidth);
    auto* sidebarLayout = new QVBoxLayout(sidebar);
    sidebarLayout->setContentsMargins(0, 0, 0, 0);
    sidebarLayout->setSpacing(0);
    auto* list = new QVBoxLayout;
    list->setContentsMargins(10, 10, 10, 10);
    list->setSpacing(2);
    for (std::size_t i = 0; i < NavigationItems::sidebarItems.size(); ++i) {
        rows_[i] = new SidebarRow(*this, NavigationItems::sidebarItems[i]);
        list->addWidget(rows_[i]);
    }
    list->addStretch(1);
    sidebarLayout->addLayout(list, 1);
    sidebarLayout->addWidget(new Hairline(environment, Qt::Horizontal));
    accountButton_ = new AccountButton(*this, accountFooter);
    auto* accountRow = new QVBoxLayout;
    accountRow->setContentsMargins(8, 8, 8, 8);
    accountRow->addWidget(accountButton_);
    sidebarLayout->addLayout(accountRow);
    columns->addWidget(sidebar);
    columns->addWidget(new Hairline(environment, Qt::Vertical));

    detail_ = new QWidget(this);
    detail_->setObjectName(QStringLiteral("detailColumn"));
    detail_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* detailLayout = new QVBoxLayout(detail_);
    detailLayout->setContentsMargins(0, 0, 0, 0);
    detailLayout->setSpacing(0);
    bannerRow_ = new QWidget;
    auto* bannerLayout = new QVBoxLayout(bannerRow_);
    bannerLayout->setContentsMargins(24, 16, 24, 0);
    bannerLayout->addWidget(banner);
    new CentredContent(*detail_, *bannerRow_, *bannerLayout, 24);
    // A banner that shows nothing takes no room, its padding included.
    bannerRow_->setVisible(!banner->isHidden());
    banner->installEventFilter(this);
    detailLayout->addWidget(bannerRow_);
    detailLayout->addWidget(content, 1);
    columns->addWidget(detail_, 1);

    selectionChange_ = selection_.observe([this](const NavigationItem&) { showSelection(); });
    showSelection();
}

std::optional<NavigationItem> AppShell::sidebarSelection() const {
    const NavigationItem item = selection_.get();
    if (item == NavigationItem::account) {
        return std::nullopt;
    }
    return item;
}

void AppShell::setSidebarSelection(std::optional<NavigationItem> item) {
    if (item) {
        selection_.set(*item);
    }
    // A row clicked again stays checked: the shown page never goes away by a deselection.
    showSelection();
}

QAbstractButton& AppShell::sidebarRow(NavigationItem item) const {
    const auto found =
        std::find(NavigationItems::sidebarItems.begin(), NavigationItems::sidebarItems.end(), item);
    Q_ASSERT(found != NavigationItems::sidebarItems.end());
    return *rows_[static_cast<std::size_t>(found - NavigationItems::sidebarItems.begin())];
}

QAbstractButton& AppShell::accountButton() const {
    return *accountButton_;
}

QWidget& AppShell::detailColumn() const {
    return *detail_;
}

bool AppShell::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ShowToParent) {
        bannerRow_->setVisible(true);
    } else if (event->type() == QEvent::HideToParent) {
        bannerRow_->setVisible(false);
    }
    return ComponentWidget::eventFilter(watched, event);
}

void AppShell::showSelection() {
    const auto shown = sidebarSelection();
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        rows_[i]->setChecked(shown == NavigationItems::sidebarItems[i]);
    }
    accountButton_->setChecked(!shown);
    accountButton_->update();
}

} // namespace larkvale
