#include "Components/Gallery/Gallery.h"

#include "Components/Gallery/ComponentsGalleryModule.h"
#include "Support/TemporaryDirectory.h"

#include <QDir>
#include <QImage>
#include <gtest/gtest.h>
#include <set>

namespace larkvale {
namespace {

TEST(Gallery, RendersEverySpecimenAndASheetLightAndDarkAtBothScales) {
    Support::TemporaryDirectory directory;
    const QString folder = QString::fromStdString((directory / "gallery").string());
    const auto specimens = catalog();
    ASSERT_FALSE(specimens.empty());

    const QStringList written = Gallery::render(folder, specimens);
    EXPECT_EQ(written.size(), static_cast<qsizetype>((specimens.size() + 1) * 4));

    std::set<std::string> names;
    for (const auto& specimen : specimens) {
        EXPECT_TRUE(names.insert(specimen.name).second) << "twice: " << specimen.name;
        for (const char* appearance : {"light", "dark"}) {
            const QImage one(QDir(folder).filePath(QString::fromStdString(specimen.name) +
                                                   QStringLiteral("-%1@1x.png").arg(appearance)));
            const QImage two(QDir(folder).filePath(QString::fromStdString(specimen.name) +
                                                   QStringLiteral("-%1@2x.png").arg(appearance)));
            ASSERT_FALSE(one.isNull()) << specimen.name;
            EXPECT_GT(one.width(), 16) << specimen.name;
            EXPECT_EQ(two.size(), one.size() * 2) << specimen.name;
        }
    }
    const QImage lightSheet(QDir(folder).filePath(QStringLiteral("gallery-light@1x.png")));
    const QImage darkSheet(QDir(folder).filePath(QStringLiteral("gallery-dark@1x.png")));
    EXPECT_EQ(lightSheet.size(), darkSheet.size());
    // The window behind the sheets follows the appearance.
    EXPECT_GT(lightSheet.pixelColor(2, 2).lightness(), 200);
    EXPECT_LT(darkSheet.pixelColor(2, 2).lightness(), 60);
}

TEST(Gallery, AFolderThatCannotBeMadeIsAnError) {
    Support::TemporaryDirectory directory;
    const auto file = directory / "file";
    { std::ofstream(file) << "x"; }
    EXPECT_THROW(Gallery::render(QString::fromStdString((file / "below").string())),
                 std::runtime_error);
    EXPECT_EQ(ComponentsGalleryModule::name, "ComponentsGallery");
}

} // namespace
} // namespace larkvale
