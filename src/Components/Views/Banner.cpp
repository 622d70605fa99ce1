#include "Components/Views/Banner.h"

#include "Components/ControlTexts.h"
#include "Components/SystemColor.h"
#include "Components/Views/IconButton.h"
#include "Components/Views/Painting.h"
#include "Components/Views/PushButton.h"
#include "Components/Views/Symbol.h"
#include "Components/Views/TextBlock.h"

#include <QHBoxLayout>
#include <QPainter>

namespace larkvale {

namespace {

constexpr double bannerCornerRadius = 10;

} // namespace

Banner::Banner(const ViewEnvironment& environment, const QString& message,
               const QString& actionTitle, std::function<void()> action,
               const QString& secondaryActionTitle, std::function<void()> secondaryAction,
               std::function<void()> onDismiss, QWidget* parent)
    : ComponentWidget(environment, parent),
      message_(new TextBlock(environment, TextStyle::font(FontRole::headline), message, 2)),
      secondary_(
          new SecondaryButton(environment, secondaryActionTitle, std::move(secondaryAction))),
      primary_(new PrimaryButton(environment, actionTitle, std::move(action))),
      dismiss_(
          new IconButton(environment, QStringLiteral("xmark"),
                         QString::fromUtf8(ControlTexts::dismiss.data(),
                                           static_cast<qsizetype>(ControlTexts::dismiss.size())),
                         std::move(onDismiss))) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(14, 14, 14, 14);
    layout->setSpacing(12);
    auto* symbol = new SymbolView(environment, QStringLiteral("person.crop.circle.badge.plus"), 22);
    symbol->setColor(ColorToken::named(SystemColor::secondary));
    layout->addWidget(symbol, 0, Qt::AlignVCenter);
    layout->addWidget(message_, 1, Qt::AlignVCenter);
    layout->addSpacing(12);
    layout->addWidget(secondary_, 0, Qt::AlignVCenter);
    layout->addWidget(primary_, 0, Qt::AlignVCenter);
    layout->addWidget(dismiss_, 0, Qt::AlignVCenter);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
}

void Banner::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(continuousRoundedRect(QRectF(rect()), bannerCornerRadius),
                     color(ColorToken::named(SystemColor::tertiaryFill)));
}

} // namespace larkvale
