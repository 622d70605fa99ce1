#pragma once

#include "Components/TextStyle.h"
#include "Components/Views/KitButton.h"
#include "Components/Views/Painting.h"

namespace larkvale {

/// A plain button that reads as a link: its title in the accent colour, underlined while the
/// pointer is over it. Notes and summaries end in one.
class LinkButton : public KitButton {
    Q_OBJECT

public:
    /// The title in the caption style unless told otherwise.
    LinkButton(const ViewEnvironment& environment, const QString& title,
               std::function<void()> action = {}, QWidget* parent = nullptr);

    void setTitle(const QString& title);
    void setTextStyle(const TextStyle& style);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QFont titleFont() const;

    TextStyle style_;
    // The title as last drawn: rows repainted as they move copy it.
    PixelCache pixels_;
    QString drawnTitle_;
};

} // namespace larkvale
