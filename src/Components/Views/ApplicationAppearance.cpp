#include "Components/Views/ApplicationAppearance.h"

#include "Components/Views/ThemedPalette.h"

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>

namespace larkvale {

ApplicationAppearance::ApplicationAppearance(const ViewEnvironment& environment)
    : environmentChange_(environment.changed().connect(
          [](const EnvironmentValues& values) { apply(values.theme()); })) {
    apply(environment.theme());
}

void ApplicationAppearance::apply(const Theme& theme) {
    // The palette is made for Fusion; a platform theme's own style may paint from colours
    // of its own. A style the user names explicitly still wins.
    if (qEnvironmentVariableIsEmpty("QT_STYLE_OVERRIDE") &&
        QApplication::style()->name() != QLatin1String("fusion")) {
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    }
    const QPalette palette = themedPalette(theme);
    if (palette != QApplication::palette()) {
        QApplication::setPalette(palette);
    }
}

} // namespace larkvale
