#include "Larkvale/QtApplicationLifecycle.h"

#include <QApplication>
#include <QGuiApplication>

namespace larkvale {

QtApplicationLifecycle::QtApplicationLifecycle()
    : isActive_(QGuiApplication::applicationState() == Qt::ApplicationActive) {
    QObject::connect(qApp, &QGuiApplication::applicationStateChanged, &context_,
                     [this](Qt::ApplicationState state) {
                         const bool active = state == Qt::ApplicationActive;
                         // Only a return from elsewhere counts, not a repeated report.
                         if (active && !isActive_) {
                             isActive_ = true;
                             didBecomeActive_.emit();
                         }
                         isActive_ = active;
                     });
}

void QtApplicationLifecycle::terminate() {
    QApplication::quit();
}

} // namespace larkvale
