// larkvale-gallery <folder>: renders every component and every page into PNG files in <folder>.
#include "Components/Gallery/Gallery.h"
#include "Pages/Views/Gallery/PageSpecimens.h"

#include <QApplication>
#include <QFont>
#include <QStyleFactory>
#include <cstdio>
#include <exception>

namespace {

std::vector<larkvale::Specimen> everySpecimen() {
    auto all = larkvale::catalog();
    for (auto& specimen : larkvale::pageSpecimens()) {
        all.push_back(std::move(specimen));
    }
    return all;
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: larkvale-gallery <folder>\n");
        return 2;
    }
    // Pictures, not windows: no display needed unless one is asked for.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    }
    QApplication application(argc, argv);
    // The same look on every machine: one style, one font the install script provides.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 10));
    try {
        const auto written =
            larkvale::Gallery::render(QString::fromLocal8Bit(argv[1]), everySpecimen());
        std::printf("larkvale-gallery: wrote %lld files to %s\n",
                    static_cast<long long>(written.size()), argv[1]);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
