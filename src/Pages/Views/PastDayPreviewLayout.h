#pragma once

#include "Components/ViewEnvironment.h"
#include "Components/Views/ControlMetrics.h"

#include <QBoxLayout>
#include <QWidget>
#include <array>
#include <functional>

class QScrollArea;
class QScrollBar;

namespace larkvale {

class TextBlock;

/// Where everything of the first-run preview window sits: a hero (eyebrow, title and
/// subtitle at the left, the headline at the right) over the aurora, the ribbon block, the
/// stats row and the breakdown, scrolling under a footer bar pinned to the bottom. A slot
/// that shows nothing (hidden, or of no height) takes no height and no gap. The four
/// sections fade and rise in one after another when the window first shows them.
///
/// Each slot is built once, by the constructor; the page changes what the slots show.
class PastDayPreviewLayout : public QWidget {
    Q_OBJECT

public:
    static constexpr int width = 720;
    static constexpr int idealHeight = 780;

    /// The sections in the order they come in: hero, ribbon block, stats row, breakdown.
    static constexpr int sectionCount = 4;
    /// What each section asks for between itself and the visible section above it.
    static constexpr std::array<int, sectionCount> spacingBefore{0, 36, 28, 36};
    /// Each section starts its entrance this much after the one before it.
    static constexpr double entranceStagger = 0.08;
    static constexpr double entranceDuration = 0.5;
    /// How far below its place a section starts its entrance.
    static constexpr double entranceRise = 8;

    /// The slot builders; each runs once, in the constructor, and may return null for an
    /// empty slot.
    struct Slots {
        std::function<QWidget*()> headline;
        std::function<QWidget*()> ribbon;
        std::function<QWidget*()> status;
        /// Adds the tiles to the stats row, which spaces them and gives them all the
        /// height of the tallest.
        std::function<void(QBoxLayout& row)> stats;
        std::function<QWidget*()> breakdown;
        std::function<QWidget*()> footerNote;
        /// Made in the size the footer gives its action.
        std::function<QWidget*(ControlSize size)> footerAction;
    };

    PastDayPreviewLayout(const ViewEnvironment& environment, const QString& eyebrow,
                         const QString& title, const QString& subtitle, const Slots& slots,
                         QWidget* parent = nullptr);

    /// Replaces the subtitle (the page's changes with the model's display).
    void setSubtitle(const QString& subtitle);

    /// The four sections, in entrance order.
    QWidget& section(int order) const { return *sections_.at(static_cast<std::size_t>(order)); }
    /// How far a section's entrance has run: 0 before it starts, 1 once it is in place.
    double entranceProgress(int order) const;

    QScrollArea& scrollArea() const { return *scrollArea_; }
    /// The visible scroll bar: beside the content, ending above the footer.
    QScrollBar& scrollIndicator() const { return *indicator_; }
    QWidget& footer() const;
    TextBlock& titleText() const { return *title_; }
    TextBlock& subtitleText() const { return *subtitle_; }

    QSize sizeHint() const override { return {width, idealHeight}; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    class Content;
    class Footer;
    class Entrance;

    const ViewEnvironment& environment_;
    QScrollArea* scrollArea_;
    Content* content_;
    Footer* footer_;
    QScrollBar* indicator_;
    TextBlock* title_;
    TextBlock* subtitle_;
    std::array<QWidget*, sectionCount> sections_{};
    std::array<Entrance*, sectionCount> entrances_{};
};

/// A titled card of the preview's breakdown: the title in the section-title style over a
/// card as wide as it is given, its content stacked 22 points apart inside 20 points of
/// padding.
class PastDayPreviewSection : public QWidget {
    Q_OBJECT

public:
    static constexpr int titleSpacing = 12;
    static constexpr int contentSpacing = 22;
    static constexpr int padding = 20;

    /// `content` runs once, here, adding the card's views to its column.
    PastDayPreviewSection(const ViewEnvironment& environment, const QString& title,
                          const std::function<void(QVBoxLayout& column)>& content,
                          QWidget* parent = nullptr);

    QWidget& card() const { return *card_; }

private:
    QWidget* card_;
};

} // namespace larkvale
