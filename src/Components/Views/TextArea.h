#pragma once

#include "Components/Binding.h"
#include "Components/Views/ComponentWidget.h"
#include "Components/Views/WidgetBindings.h"

#include <string>

class QPlainTextEdit;

namespace larkvale {

/// A bordered multi-line editor at least 140 points tall, its prompt in the tertiary colour
/// at the top left while it is empty. The prompt is drawn by the editor itself, so a click
/// on it starts editing there.
class TextArea : public ComponentWidget {
    Q_OBJECT

public:
    static constexpr double minimumHeight = 140;

    TextArea(const ViewEnvironment& environment, Binding<std::string> text, const QString& prompt,
             QWidget* parent = nullptr);

    QPlainTextEdit& editor() const { return *editor_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void environmentChanged(const EnvironmentValues& values) override;

private:
    void restyle();

    QPlainTextEdit* editor_;
    WidgetBinding binding_;
};

} // namespace larkvale
