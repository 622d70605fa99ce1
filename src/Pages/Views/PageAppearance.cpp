#include "Pages/Views/PageAppearance.h"

#include <QEvent>
#include <QWidget>

namespace larkvale {

PageAppearance::PageAppearance(QWidget& page, std::function<void()> appeared,
                               std::function<void()> disappeared)
    : QObject(&page), appeared_(std::move(appeared)), disappeared_(std::move(disappeared)) {
    page.installEventFilter(this);
    // Made for a page already on screen.
    setOnScreen(page.isVisible());
}

PageAppearance::~PageAppearance() {
    setOnScreen(false);
}

bool PageAppearance::eventFilter(QObject* watched, QEvent* event) {
    // Spontaneous ones come from the window system: minimizing and restoring.
    if (!event->spontaneous()) {
        if (event->type() == QEvent::Show) {
            setOnScreen(true);
        } else if (event->type() == QEvent::Hide) {
            setOnScreen(false);
        }
    }
    return QObject::eventFilter(watched, event);
}

void PageAppearance::setOnScreen(bool onScreen) {
    if (onScreen == isOnScreen_) {
        return;
    }
    isOnScreen_ = onScreen;
    const auto& report = onScreen ? appeared_ : disappeared_;
    if (report) {
        report();
    }
}

} // namespace larkvale
