#pragma once

// Showing a page in a real (offscreen) window and pressing its controls the way a user does.

#include <QAbstractButton>
#include <QApplication>
#include <QTest>
#include <QWidget>
#include <memory>

namespace larkvale::page_views {

/// Shows `page` as an active window of the given size, so focus and key presses go where
/// they would on screen.
inline bool showActive(QWidget& page, QSize size) {
    page.resize(size);
    page.show();
    QApplication::setActiveWindow(&page);
    return QTest::qWaitForWindowActive(&page);
}

/// A click in the middle of the widget.
inline void click(QWidget& widget) {
    QTest::mouseClick(&widget, Qt::LeftButton, {}, widget.rect().center());
}

/// Whether `widget` shows now: itself and every parent visible.
inline bool shows(const QWidget& widget) {
    return widget.isVisibleTo(widget.window()) && widget.window()->isVisible();
}

/// The top of `widget` in the coordinates of `ancestor`.
inline int topIn(const QWidget& widget, const QWidget& ancestor) {
    return widget.mapTo(&ancestor, QPoint(0, 0)).y();
}

} // namespace larkvale::page_views
