#pragma once

#include "Components/Views/ComponentWidget.h"

class QLabel;

namespace larkvale {

class KitButton;

/// A block of monospaced text folded under its title. Clicking the title or its triangle
/// unfolds it; unfolded, the text can be selected and copied and sits on a tinted block as
/// wide as the space given. Folded whenever it is made.
class DisclosedText : public ComponentWidget {
    Q_OBJECT

public:
    DisclosedText(const ViewEnvironment& environment, const QString& title, const QString& text,
                  QWidget* parent = nullptr);

    bool isExpanded() const { return expanded_; }
    KitButton& header() const { return *header_; }
    QLabel& content() const { return *content_; }

private:
    class Header;
    class Block;
    void setExpanded(bool expanded);

    bool expanded_ = false;
    KitButton* header_;
    QWidget* block_;
    QLabel* content_;
};

} // namespace larkvale
