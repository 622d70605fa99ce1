#include "Pages/Views/PastDayPreviewLayout.h"

#include "Components/AnimatedValue.h"
#include "Components/AuroraGeometry.h"
#include "Components/Palette.h"
#include "Components/SystemColor.h"
#include "Components/TextStyle.h"
#include "Components/Views/AuroraBackground.h"
#include "Components/Views/CardBackground.h"
#include "Components/Views/ComponentWidget.h"
#include "Components/Views/LayerEffect.h"
#include "Components/Views/Painting.h"
#include "Components/Views/QtColor.h"
#include "Components/Views/TextBlock.h"
#include "Components/Views/TextLabel.h"
#include "Platform/Connection.h"

#include <QChildEvent>
#include <QEvent>
#include <QGraphicsEffect>
#include <QHBoxLayout>
#include <QLayout>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QVBoxLayout>
#include <algorithm>
#include <vector>

namespace larkvale {

namespace {

constexpr int previewHorizontalPadding = 40;
constexpr int topPadding = 52;
constexpr int bottomPadding = 32;
constexpr int heroSpacing = 24;
constexpr int textColumnWidth = 360;
constexpr int ribbonBlockSpacing = 12;
constexpr int statsSpacing = 12;
constexpr int auroraRise = 40;
constexpr int footerSpacing = 16;
constexpr int footerPaddingY = 14;

/// `text` with its last two words joined by a no-break space: a title that wraps never
/// leaves one short word alone on its last line ("Here's your last 24 / hours").
QString keepingLastWordsTogether(const QString& text) {
    const qsizetype last = text.lastIndexOf(QLatin1Char(' '));
    if (last <= 0 || text.lastIndexOf(QLatin1Char(' '), last - 1) < 0) {
        return text;
    }
    QString kept = text;
    kept[last] = QChar(0x00A0);
    return kept;
}

} // namespace

/// Sections stacked top to bottom at the full width. A section of no height (hidden, or
/// empty) takes no room, and the gap it asks for above itself is left out with it; the
/// first visible section never gets one. Frames are worked out on every pass. (Not in the
/// anonymous namespace: the content widget holds one.)
class PreviewSectionStack final : public QLayout {
public:
    ~PreviewSectionStack() override {
        for (auto& entry : entries_) {
            delete entry.item;
        }
    }

    void addSection(QWidget* section, int spacingBefore) {
        addChildWidget(section);
        entries_.push_back({new QWidgetItem(section), spacingBefore});
        invalidate();
    }

    void addItem(QLayoutItem* item) override { entries_.push_back({item, 0}); }
    int count() const override { return static_cast<int>(entries_.size()); }
    QLayoutItem* itemAt(int index) const override {
        return index >= 0 && index < count() ? entries_[static_cast<std::size_t>(index)].item
                                             : nullptr;
    }
    QLayoutItem* takeAt(int index) override {
        if (index < 0 || index >= count()) {
            return nullptr;
        }
        QLayoutItem* item = entries_[static_cast<std::size_t>(index)].item;
        entries_.erase(entries_.begin() + index);
        return item;
    }

    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override {
        const QMargins margins = contentsMargins();
        return bottom(width - margins.left() - margins.right()) + margins.top() + margins.bottom();
    }

    QSize sizeHint() const override {
        int width = 0;
        for (const auto& entry : entries_) {
            if (!entry.item->isEmpty()) {
                width = std::max(width, entry.item->sizeHint().width());
            }
        }
        const QMargins margins = contentsMargins();
        width += margins.left() + margins.right();
        return {width, heightForWidth(width)};
    }

    QSize minimumSize() const override {
        int width = 0;
        for (const auto& entry : entries_) {
            if (!entry.item->isEmpty()) {
                width = std::max(width, entry.item->minimumSize().width());
            }
        }
        const QMargins margins = contentsMargins();
        return {width + margins.left() + margins.right(), margins.top() + margins.bottom()};
    }

    void setGeometry(const QRect& rect) override {
        QLayout::setGeometry(rect);
        const QRect inner = rect.marginsRemoved(contentsMargins());
        const std::vector<QRect> placed = frames(inner.width());
        for (std::size_t index = 0; index < entries_.size(); ++index) {
            entries_[index].item->setGeometry(placed[index].translated(inner.topLeft()));
        }
    }

private:
    struct Entry {
        QLayoutItem* item;
        int spacingBefore;
    };

    static int measure(const QLayoutItem& item, int width) {
        if (item.isEmpty()) {
            return 0;
        }
        return item.hasHeightForWidth() ? item.heightForWidth(width) : item.sizeHint().height();
    }

    std::vector<QRect> frames(int width) const {
        std::vector<QRect> made;
        made.reserve(entries_.size());
        int y = 0;
        bool placedVisible = false;
        for (const auto& entry : entries_) {
            const int height = measure(*entry.item, width);
            if (height > 0) {
                const int top = y + (placedVisible ? entry.spacingBefore : 0);
                made.emplace_back(0, top, width, height);
                y = top + height;
                placedVisible = true;
            } else {
                made.emplace_back(0, y, width, 0);
            }
        }
        return made;
    }

    int bottom(int width) const {
        const std::vector<QRect> placed = frames(width);
        return placed.empty() ? 0 : placed.back().y() + placed.back().height();
    }

    std::vector<Entry> entries_;
};

namespace {

/// The stats row: every tile gets an equal share of the width; the row gives them all the
/// height of the tallest.
class StatsRow final : public QWidget {
public:
    StatsRow() {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(statsSpacing);
    }

protected:
    void childEvent(QChildEvent* event) override {
        if (event->type() == QEvent::ChildPolished) {
            if (auto* tile = qobject_cast<QWidget*>(event->child())) {
                QSizePolicy policy = tile->sizePolicy();
                policy.setHorizontalStretch(1);
                tile->setSizePolicy(policy);
            }
        }
        QWidget::childEvent(event);
    }
};

/// The scroll position over the content's right margin, from the top down to the footer:
/// a slim thumb in the kit's colours that follows the appearance, where the style's own
/// bar would cross the footer and ignore a dark appearance. Drives the scroll area's own
/// (hidden) bar, which keeps the range.
class ScrollIndicator final : public QScrollBar {
public:
    static constexpr int breadth = 10;

    ScrollIndicator(const ViewEnvironment& environment, QScrollBar& source, QWidget* parent)
        : QScrollBar(Qt::Vertical, parent), environment_(environment) {
        auto follow = [this, &source] {
            setRange(source.minimum(), source.maximum());
            setPageStep(source.pageStep());
            setSingleStep(source.singleStep());
            setVisible(source.maximum() > source.minimum());
        };
        connect(&source, &QScrollBar::rangeChanged, this, follow);
        connect(&source, &QScrollBar::valueChanged, this, &QScrollBar::setValue);
        connect(this, &QScrollBar::valueChanged, &source, &QScrollBar::setValue);
        follow();
        environmentChange_ =
            environment.changed().connect([this](const EnvironmentValues&) { update(); });
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QStyleOptionSlider option;
        initStyleOption(&option);
        // Where the style takes clicks and drags, so the thumb is grabbed where it shows.
        const QRect slider = style()->subControlRect(QStyle::CC_ScrollBar, &option,
                                                     QStyle::SC_ScrollBarSlider, this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF thumb = QRectF(slider).adjusted(3, 2, -3, -2);
        painter.setPen(Qt::NoPen);
        painter.setBrush(
            withOpacity(toQColor(ColorToken::named(SystemColor::secondary), environment_.theme()),
                        isSliderDown() || underMouse() ? 0.75 : 0.45));
        painter.drawRoundedRect(thumb, thumb.width() / 2, thumb.width() / 2);
    }

private:
    const ViewEnvironment& environment_;
    Connection environmentChange_;
};

QWidget* built(const std::function<QWidget*()>& slot) {
    return slot ? slot() : nullptr;
}

} // namespace

/// The scrolling content: the sections over the aurora, which starts above the top edge.
class PastDayPreviewLayout::Content final : public ComponentWidget {
public:
    Content(const ViewEnvironment& environment) : ComponentWidget(environment) {
        stack_ = new PreviewSectionStack;
        stack_->setContentsMargins(previewHorizontalPadding, topPadding, previewHorizontalPadding,
                                   bottomPadding);
        setLayout(stack_);
    }

    PreviewSectionStack& stack() const { return *stack_; }

    /// Room at the bottom for the footer bar, so the scroll range ends above it.
    void setFooterHeight(int height) {
        stack_->setContentsMargins(previewHorizontalPadding, topPadding, previewHorizontalPadding,
                                   bottomPadding + height);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const QRectF backdrop(0, -auroraRise, width(), AuroraGeometry::height);
        AuroraBackground::paint(painter, backdrop, theme());
    }

private:
    PreviewSectionStack* stack_;
};

/// The bar pinned to the window's bottom: a divider along its top over a translucent fill.
class PastDayPreviewLayout::Footer final : public ComponentWidget {
public:
    Footer(const ViewEnvironment& environment, QWidget* note, QWidget* action)
        : ComponentWidget(environment) {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(previewHorizontalPadding, footerPaddingY, previewHorizontalPadding,
                                footerPaddingY);
        row->setSpacing(footerSpacing);
        if (note != nullptr) {
            row->addWidget(note, 1, Qt::AlignVCenter);
        }
        row->addSpacerItem(
            new QSpacerItem(footerSpacing, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
        if (action != nullptr) {
            row->addWidget(action, 0, Qt::AlignVCenter);
        }
    }

    int heightFor(int availableWidth) const {
        return hasHeightForWidth() ? heightForWidth(availableWidth) : sizeHint().height();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // Opaque: rows scrolling under a see-through bar competed with the note.
        painter.fillRect(rect(), color(ColorToken::named(SystemColor::windowBackground)));
        // The divider: one device pixel along the top edge.
        painter.fillRect(QRectF(0, 0, width(), 1 / displayScale(painter)),
                         color(Palette::hairline));
    }
};

/// A section's entrance: drawn transparent and a little low until the window first shows
/// it, then fading and rising into place after its turn; at once under Reduce Motion. It
/// never plays again, and once in place the section draws without the effect.
class PastDayPreviewLayout::Entrance final : public PixmapEffect {
public:
    Entrance(const ViewEnvironment& environment, QWidget& target, int order)
        : PixmapEffect(&target), environment_(environment), order_(order),
          progress_(environment, MotionKind::crossFade, [this] { frame(); }) {
        target.installEventFilter(this);
        target.setGraphicsEffect(this);
    }

    double progress() const { return progress_.value(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && !started_) {
            started_ = true;
            watched->removeEventFilter(this);
            if (environment_.reduceMotion()) {
                progress_.jump(1);
                frame();
            } else {
                progress_.animate(1,
                                  Animation{TimingCurve{0, 0, 0.58, 1}, Seconds(entranceDuration),
                                            Seconds(order_ * entranceStagger)});
            }
        }
        return false;
    }

    QRectF boundingRectFor(const QRectF& rect) const override {
        return rect.adjusted(0, 0, 0, entranceRise);
    }

    void draw(QPainter* painter) override {
        const double shown = progress_.value();
        if (shown <= 0) {
            return;
        }
        QPoint offset;
        const QPixmap source = devicePixmap(offset);
        if (source.isNull()) {
            return;
        }
        painter->save();
        painter->setWorldTransform(QTransform());
        painter->setOpacity(painter->opacity() * shown);
        const double drop = (1 - shown) * entranceRise * source.devicePixelRatio();
        painter->drawPixmap(QPointF(offset) + QPointF(0, drop), source);
        painter->restore();
    }

private:
    void frame() {
        if (progress_.value() >= 1 && !progress_.isAnimating()) {
            // In place for good: the section paints directly again.
            setEnabled(false);
        }
        update();
    }

    const ViewEnvironment& environment_;
    int order_;
    bool started_ = false;
    AnimatedValue progress_;
};

PastDayPreviewLayout::PastDayPreviewLayout(const ViewEnvironment& environment,
                                           const QString& eyebrow, const QString& title,
                                           const QString& subtitle, const Slots& slots,
                                           QWidget* parent)
    : QWidget(parent), environment_(environment) {
    setFixedWidth(width);

    // Hero: the texts keep a fixed column, so the headline counting up never re-wraps them.
    auto* hero = new QWidget;
    auto* heroRow = new QHBoxLayout(hero);
    heroRow->setContentsMargins(0, 0, 0, 0);
    heroRow->setSpacing(heroSpacing);
    auto* texts = new QWidget;
    texts->setFixedWidth(textColumnWidth);
    auto* column = new QVBoxLayout(texts);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new TextLabel(environment, TextStyles::eyebrow, eyebrow));
    column->addSpacing(10);
    title_ = new TextBlock(environment, TextStyles::heroTitle, keepingLastWordsTogether(title));
    column->addWidget(title_);
    column->addSpacing(8);
    subtitle_ = new TextBlock(environment, TextStyles::heroSubtitle, subtitle);
    column->addWidget(subtitle_);
    heroRow->addWidget(texts, 0, Qt::AlignBottom);
    heroRow->addStretch(1);
    if (QWidget* headline = built(slots.headline)) {
        heroRow->addWidget(headline, 0, Qt::AlignBottom | Qt::AlignRight);
    }

    auto* ribbonBlock = new QWidget;
    auto* ribbonColumn = new QVBoxLayout(ribbonBlock);
    ribbonColumn->setContentsMargins(0, 0, 0, 0);
    ribbonColumn->setSpacing(ribbonBlockSpacing);
    if (QWidget* ribbon = built(slots.ribbon)) {
        ribbonColumn->addWidget(ribbon);
    }
    if (QWidget* status = built(slots.status)) {
        ribbonColumn->addWidget(status, 0, Qt::AlignLeft);
    }

    auto* stats = new StatsRow;
    if (slots.stats) {
        slots.stats(*static_cast<QBoxLayout*>(stats->layout()));
    }

    QWidget* breakdown = built(slots.breakdown);
    if (breakdown == nullptr) {
        breakdown = new QWidget;
        breakdown->hide();
    }

    content_ = new Content(environment);
    sections_ = {hero, ribbonBlock, stats, breakdown};
    for (int order = 0; order < sectionCount; ++order) {
        QWidget* section = sections_[static_cast<std::size_t>(order)];
        content_->stack().addSection(section, spacingBefore[static_cast<std::size_t>(order)]);
        entrances_[static_cast<std::size_t>(order)] = new Entrance(environment, *section, order);
    }

    scrollArea_ = new QScrollArea(this);
    scrollArea_->setFrameShape(QFrame::NoFrame);
    scrollArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollArea_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollArea_->setWidgetResizable(true);
    scrollArea_->viewport()->setAutoFillBackground(false);
    scrollArea_->setWidget(content_);

    footer_ = new Footer(environment, built(slots.footerNote),
                         slots.footerAction ? slots.footerAction(ControlSize::large) : nullptr);
    footer_->setParent(this);
    footer_->raise();
    indicator_ = new ScrollIndicator(environment, *scrollArea_->verticalScrollBar(), this);
    indicator_->raise();
    resize(width, idealHeight);
}

void PastDayPreviewLayout::setSubtitle(const QString& subtitle) {
    subtitle_->setText(subtitle);
}

QWidget& PastDayPreviewLayout::footer() const {
    return *footer_;
}

double PastDayPreviewLayout::entranceProgress(int order) const {
    return entrances_.at(static_cast<std::size_t>(order))->progress();
}

void PastDayPreviewLayout::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int footerHeight = footer_->heightFor(QWidget::width());
    scrollArea_->setGeometry(rect());
    footer_->setGeometry(0, height() - footerHeight, QWidget::width(), footerHeight);
    indicator_->setGeometry(QWidget::width() - ScrollIndicator::breadth, 0,
                            ScrollIndicator::breadth, height() - footerHeight);
    content_->setFooterHeight(footerHeight);
}

void PastDayPreviewLayout::paintEvent(QPaintEvent*) {
    QPainter(this).fillRect(
        rect(), toQColor(ColorToken::named(SystemColor::windowBackground), environment_.theme()));
}

PastDayPreviewSection::PastDayPreviewSection(const ViewEnvironment& environment,
                                             const QString& title,
                                             const std::function<void(QVBoxLayout&)>& content,
                                             QWidget* parent)
    : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(titleSpacing);
    column->addWidget(new SectionTitle(environment, title));
    auto* card = new CardBackground(environment);
    auto* inside = new QWidget;
    auto* stack = new QVBoxLayout(inside);
    stack->setContentsMargins(padding, padding, padding, padding);
    stack->setSpacing(contentSpacing);
    if (content) {
        content(*stack);
    }
    card->setContent(inside);
    card_ = card;
    column->addWidget(card);
}

} // namespace larkvale
