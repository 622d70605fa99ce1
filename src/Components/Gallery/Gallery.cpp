#include "Components/Gallery/Gallery.h"

#include "Components/SystemColor.h"
#include "Components/TextStyle.h"
#include "Components/Views/ApplicationAppearance.h"
#include "Components/Views/QtColor.h"
#include "Components/Views/TextFonts.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <memory>
#include <stdexcept>

namespace larkvale::Gallery {

namespace {

constexpr int sheetMargin = 24;
constexpr int captionHeight = 22;
constexpr int specimenGap = 20;

struct Variant {
    Appearance appearance;
    int scale;

    QString suffix() const {
        return QStringLiteral("-%1@%2x.png")
            .arg(appearance == Appearance::dark ? QStringLiteral("dark") : QStringLiteral("light"))
            .arg(scale);
    }
};

void save(const QImage& image, const QString& path, QStringList& written) {
    if (!image.save(path, "PNG")) {
        throw std::runtime_error("larkvale-gallery could not write " + path.toStdString());
    }
    written << path;
}

QImage renderSpecimen(const Specimen& specimen, const Variant& variant) {
    return show(specimen, variant.appearance, variant.scale).image;
}

QImage sheet(const std::vector<Specimen>& specimens, const std::vector<QImage>& images,
             const Variant& variant) {
    const Theme theme{variant.appearance, Theme{}.accent};
    int width = 0;
    int height = sheetMargin;
    for (const auto& image : images) {
        const QSize size = image.deviceIndependentSize().toSize();
        width = std::max(width, size.width());
        height += captionHeight + size.height() + specimenGap;
    }
    width += 2 * sheetMargin;
    height += sheetMargin - specimenGap;

    QImage page(QSize(width, height) * variant.scale, QImage::Format_ARGB32_Premultiplied);
    page.setDevicePixelRatio(variant.scale);
    page.fill(toQColor(systemColor(SystemColor::windowBackground, theme)));
    QPainter painter(&page);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(TextFonts::font(TextStyles::eyebrow));
    painter.setPen(toQColor(*TextStyles::eyebrow.color, theme));
    int y = sheetMargin;
    for (std::size_t i = 0; i < images.size(); ++i) {
        painter.drawText(QRectF(sheetMargin, y, width - 2 * sheetMargin, captionHeight),
                         Qt::AlignLeft | Qt::AlignTop,
                         QString::fromStdString(specimens[i].name).toUpper());
        y += captionHeight;
        painter.drawImage(QPointF(sheetMargin, y), images[i]);
        y += images[i].deviceIndependentSize().toSize().height() + specimenGap;
    }
    return page;
}

} // namespace

Shown show(const Specimen& specimen, Appearance appearance, int scale) {
    EnvironmentValues values;
    values.appearance = appearance;
    Shown shown;
    shown.environment = std::make_unique<FakeViewEnvironment>(values);
    FakeViewEnvironment& environment = *shown.environment;
    // As the program does: the whole application in the kit's palette, whatever the
    // platform theme's is.
    ApplicationAppearance::apply(environment.theme());
    shown.widget.reset(specimen.make(environment));
    QWidget& widget = *shown.widget;
    // Shown (so effects see it appear) but never mapped, even on a real display.
    widget.setAttribute(Qt::WA_DontShowOnScreen);
    widget.adjustSize();
    widget.show();
    QApplication::processEvents();
    if (specimen.settle) {
        specimen.settle(environment);
    }
    QApplication::processEvents();

    shown.image = QImage(widget.size() * scale, QImage::Format_ARGB32_Premultiplied);
    shown.image.setDevicePixelRatio(scale);
    shown.image.fill(toQColor(systemColor(SystemColor::windowBackground, environment.theme())));
    QPainter painter(&shown.image);
    widget.render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
    return shown;
}

QStringList render(const QString& folder, const std::vector<Specimen>& specimens) {
    if (!QDir().mkpath(folder)) {
        throw std::runtime_error("larkvale-gallery could not create " + folder.toStdString());
    }
    const QDir dir(folder);
    QStringList written;
    for (const auto appearance : {Appearance::light, Appearance::dark}) {
        for (const int scale : {1, 2}) {
            const Variant variant{appearance, scale};
            std::vector<QImage> images;
            for (const auto& specimen : specimens) {
                images.push_back(renderSpecimen(specimen, variant));
                save(images.back(),
                     dir.filePath(QString::fromStdString(specimen.name) + variant.suffix()),
                     written);
            }
            save(sheet(specimens, images, variant),
                 dir.filePath(QStringLiteral("gallery") + variant.suffix()), written);
        }
    }
    return written;
}

} // namespace larkvale::Gallery
