#pragma once

#include "Components/InlineNotice.h"
#include "Components/Views/ComponentWidget.h"

namespace larkvale {

class LinkButton;
class SymbolView;
class TextBlock;
class TextLabel;

/// One line: an optional symbol, the note, a middle dot and a link that runs the notice's
/// action. A note too long for the line is cut with "…"; the link always stays whole.
class InlineNoticeLine : public ComponentWidget {
    Q_OBJECT

public:
    InlineNoticeLine(const ViewEnvironment& environment, InlineNotice notice,
                     QWidget* parent = nullptr);

    /// Shows `notice`; what it shows is compared first, the action always taken.
    void setNotice(InlineNotice notice);
    const InlineNotice& notice() const { return notice_; }

    LinkButton& link() const { return *link_; }
    TextBlock& textBlock() const { return *text_; }

private:
    void refresh();

    InlineNotice notice_;
    SymbolView* symbol_;
    TextBlock* text_;
    TextLabel* dot_;
    LinkButton* link_;
};

} // namespace larkvale
