#include "Larkvale/ClickOutsideEndsEditing.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace larkvale::ClickOutsideEndsEditing {

namespace {

class Monitor final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonPress &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton &&
            watched->isWidgetType()) {
            endEditingIfOutsideText(static_cast<QWidget*>(watched));
        }
        return false;
    }

private:
    static void endEditingIfOutsideText(QWidget* clicked) {
        QWidget* focused = QApplication::focusWidget();
        if (focused == nullptr || !isTextInput(focused) || focused->window() != clicked->window()) {
            return;
        }
        for (const QWidget* widget = clicked; widget != nullptr; widget = widget->parentWidget()) {
            if (isTextInput(widget)) {
                return;
            }
        }
        focused->clearFocus();
    }
};

} // namespace

bool isTextInput(const QWidget* widget) {
    if (const auto* line = qobject_cast<const QLineEdit*>(widget)) {
        return !line->isReadOnly();
    }
    if (const auto* text = qobject_cast<const QTextEdit*>(widget)) {
        return !text->isReadOnly();
    }
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(widget)) {
        return !plain->isReadOnly();
    }
    return qobject_cast<const QAbstractSpinBox*>(widget) != nullptr;
}

void install() {
    static Monitor* monitor = nullptr;
    if (monitor != nullptr) {
        return;
    }
    monitor = new Monitor(qApp);
    qApp->installEventFilter(monitor);
}

} // namespace larkvale::ClickOutsideEndsEditing
