#pragma once

#include <QObject>

class QLayout;
class QWidget;

namespace larkvale {

/// Keeps a page's content at most `maximumWidth` wide and centred in the page, while the
/// page itself spans the window: a wide window then has the page's scroll bar at its edge,
/// not beside the content. It does so by setting the layout's left and right margins
/// whenever the page or the content is resized.
class CentredContent : public QObject {
    Q_OBJECT

public:
    /// The widest page content grows, side padding included.
    static constexpr int maximumWidth = 900;

    struct Margins {
        int left = 0;
        int right = 0;
        bool operator==(const Margins&) const = default;
    };

    /// The margins of content in a page `pageWidth` wide: at least `padding` at each side,
    /// and on a page wider than `maximumWidth` what is left over shared equally. `inset` of
    /// the page's width lies outside the content at its trailing edge (a scroll bar) and
    /// comes off the trailing margin, so that content with and without a scroll bar stands
    /// in the same place.
    static Margins margins(int pageWidth, int inset, int padding);

    /// `layout` lays out `content`, which lies inside `page` (or is it). Lives as long as
    /// `content`.
    CentredContent(QWidget& page, QWidget& content, QLayout& layout, int padding);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void apply();

    QWidget& page_;
    QWidget& content_;
    QLayout& layout_;
    int padding_;
};

} // namespace larkvale
