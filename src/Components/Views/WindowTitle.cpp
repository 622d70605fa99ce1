#include "Components/Views/WindowTitle.h"

#include "Components/SystemColor.h"
#include "Components/Views/Accessibility.h"
#include "Components/Views/AppIcons.h"
#include "Components/Views/Painting.h"
#include "Components/Views/TextLabel.h"

#include <QHBoxLayout>
#include <QPainter>

namespace larkvale {

/// The logo for the appearance of the moment, drawn at the painted surface's scale.
class WindowTitle::Icon final : public ComponentWidget {
public:
    Icon(const ViewEnvironment& environment, const AppIcons& icons)
        : ComponentWidget(environment), icons_(icons) {
        setFixedSize(static_cast<int>(AppIcons::titleSide), static_cast<int>(AppIcons::titleSide));
        Accessibility::hide(*this);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const QImage image = icons_.titleImage(theme().appearance, displayScale(painter),
                                               color(ColorToken::named(SystemColor::secondary)));
        painter.drawImage(QPointF(0, 0), image);
    }

private:
    const AppIcons& icons_;
};

WindowTitle::WindowTitle(const ViewEnvironment& environment, const QString& title,
                         const AppIcons& icons, QWidget* parent)
    : ComponentWidget(environment, parent), icon_(new Icon(environment, icons)),
      label_(
          new TextLabel(environment, TextStyle::system(12).weighted(FontWeight::semibold), title)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(icon_, 0, Qt::AlignVCenter);
    layout->addWidget(label_, 0, Qt::AlignVCenter);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    Accessibility::combine(*this, title);
}

void WindowTitle::setTitle(const QString& title) {
    label_->setTextIfChanged(title);
    Accessibility::combine(*this, title);
}

} // namespace larkvale
