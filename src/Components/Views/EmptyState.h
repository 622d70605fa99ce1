#pragma once

#include "Components/Views/ComponentWidget.h"

namespace larkvale {

class SymbolView;
class TextBlock;

/// The placeholder of a page or section with nothing to show yet: a large symbol, a title
/// and a message under it, centred in the space given.
class EmptyState : public ComponentWidget {
    Q_OBJECT

public:
    EmptyState(const ViewEnvironment& environment, const QString& systemImage, const QString& title,
               const QString& message, QWidget* parent = nullptr);

    void setContent(const QString& systemImage, const QString& title, const QString& message);

    TextBlock& title() const { return *title_; }
    TextBlock& message() const { return *message_; }

private:
    SymbolView* symbol_;
    TextBlock* title_;
    TextBlock* message_;
};

} // namespace larkvale
