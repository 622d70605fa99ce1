#pragma once

#include "Components/Binding.h"
#include "Components/Views/ComponentWidget.h"
#include "Components/Views/WidgetBindings.h"

#include <string>

class QLineEdit;

namespace larkvale {

class IconButton;
class SymbolView;

/// Free-text search: a magnifier, a borderless field with a grey prompt, and, only while
/// there is text, a clear button ("Clear" on hover, "Clear search" to assistive
/// technologies). Each keystroke goes to the binding; filtering is the owner's business.
class SearchField : public ComponentWidget {
    Q_OBJECT

public:
    SearchField(const ViewEnvironment& environment, Binding<std::string> text,
                const QString& prompt, QWidget* parent = nullptr);

    QLineEdit& field() const { return *field_; }
    IconButton& clearButton() const { return *clear_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void environmentChanged(const EnvironmentValues& values) override;

private:
    void restyle();

    Binding<std::string> text_;
    SymbolView* magnifier_;
    QLineEdit* field_;
    IconButton* clear_;
    WidgetBinding binding_;
};

} // namespace larkvale
