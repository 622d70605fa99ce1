#include "Components/Views/WidgetBindings.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <memory>
#include <utility>

namespace larkvale {

namespace {

QString toQString(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

WidgetBinding::WidgetBinding(std::vector<QMetaObject::Connection> controlSide, Connection ownerSide)
    : controlSide_(std::move(controlSide)), ownerSide_(std::move(ownerSide)) {}

WidgetBinding::WidgetBinding(WidgetBinding&& other) noexcept
    : controlSide_(std::move(other.controlSide_)), ownerSide_(std::move(other.ownerSide_)) {
    other.controlSide_.clear();
}

WidgetBinding& WidgetBinding::operator=(WidgetBinding&& other) noexcept {
    if (this != &other) {
        disconnect();
        controlSide_ = std::move(other.controlSide_);
        other.controlSide_.clear();
        ownerSide_ = std::move(other.ownerSide_);
    }
    return *this;
}

void WidgetBinding::disconnect() {
    for (auto& connection : controlSide_) {
        QObject::disconnect(connection);
    }
    controlSide_.clear();
    ownerSide_.disconnect();
}

WidgetBinding bindText(QLineEdit& field, const Binding<std::string>& text) {
    auto show = [&field](const std::string& value) {
        const QString shown = toQString(value);
        if (field.text() != shown) {
            field.setText(shown);
        }
    };
    show(text.get());
    auto edited = QObject::connect(&field, &QLineEdit::textEdited, &field,
                                   [text](const QString& value) { text.set(value.toStdString()); });
    return WidgetBinding({edited}, text.observe(show));
}

WidgetBinding bindText(QPlainTextEdit& editor, const Binding<std::string>& text) {
    // The editor has no signal for typing alone: changes we make ourselves are muted.
    auto muted = std::make_shared<bool>(false);
    auto show = [&editor, muted](const std::string& value) {
        const QString shown = toQString(value);
        if (editor.toPlainText() != shown) {
            *muted = true;
            editor.setPlainText(shown);
            *muted = false;
        }
    };
    show(text.get());
    auto changed =
        QObject::connect(&editor, &QPlainTextEdit::textChanged, &editor, [&editor, text, muted] {
            if (!*muted) {
                text.set(editor.toPlainText().toStdString());
            }
        });
    return WidgetBinding({changed}, text.observe(show));
}

WidgetBinding bindChecked(QAbstractButton& toggle, const Binding<bool>& isOn) {
    auto show = [&toggle](bool value) {
        if (toggle.isChecked() != value) {
            toggle.setChecked(value);
        }
    };
    show(isOn.get());
    auto clicked = QObject::connect(&toggle, &QAbstractButton::clicked, &toggle,
                                    [isOn](bool checked) { isOn.set(checked); });
    return WidgetBinding({clicked}, isOn.observe(show));
}

} // namespace larkvale
