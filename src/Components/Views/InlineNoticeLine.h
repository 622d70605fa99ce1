#pragma once

#include "Components/InlineNotice.h"
#include "Components/ViewEnvironment.h"

#include <QWidget>

namespace larkvale {

class ElidedLabel;
class LinkButton;
class SymbolView;

/// A notice on one line: an optional symbol, the text (cut short when room runs out), "·"
/// and a link that runs the notice's action.
class InlineNoticeLine : public QWidget {
    Q_OBJECT

public:
    InlineNoticeLine(const ViewEnvironment& environment, InlineNotice notice,
                     QWidget* parent = nullptr);

    /// Shows `notice`; its action is always taken, the widgets change only when the texts
    /// do.
    void setNotice(InlineNotice notice);
    const InlineNotice& notice() const { return notice_; }

    LinkButton& link() const { return *link_; }
    /// The top of the line to the text's baseline.
    double ascent() const;

private:
    void display(const InlineNotice& notice);

    const ViewEnvironment& environment_;
    InlineNotice notice_;
    SymbolView* symbol_ = nullptr;
    ElidedLabel* text_ = nullptr;
    ElidedLabel* dot_ = nullptr;
    LinkButton* link_ = nullptr;
};

} // namespace larkvale
