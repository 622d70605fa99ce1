#pragma once

#include "Components/TextStyle.h"
#include "Components/ViewEnvironment.h"
#include "Platform/Connection.h"

#include <QAbstractButton>

namespace larkvale {

/// A plain text button: its title in a text style and the accent colour, no bezel (a link
/// in a line of text, "Show more").
class LinkButton : public QAbstractButton {
    Q_OBJECT

public:
    LinkButton(const ViewEnvironment& environment, const QString& title,
               const TextStyle& style = TextStyles::caption, QWidget* parent = nullptr);

    /// Replaces the title only when it differs.
    void setTitle(const QString& title);
    double ascent() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void applyFont();

    const ViewEnvironment& environment_;
    TextStyle style_;
    Connection environmentChange_;
};

} // namespace larkvale
