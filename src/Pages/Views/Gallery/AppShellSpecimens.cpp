// The main window's shell with stand-in pages: Activity selected with a banner, and the
// Account page selected.
#include "Components/TextStyle.h"
#include "Components/Views/TextLabel.h"
#include "Pages/Views/AppShell.h"
#include "Pages/Views/Gallery/PageSpecimens.h"

#include <QLabel>
#include <QVBoxLayout>

namespace larkvale {

namespace {

/// A shell that owns the selection it shows.
class ShellSample final : public QWidget {
public:
    ShellSample(FakeViewEnvironment& environment, NavigationItem selected, bool showsBanner)
        : selection_(selected) {
        setFixedSize(1040, 560);
        auto* footer = new TextLabel(environment, TextStyles::body, QStringLiteral("Sign in"));
        auto* banner = new TextLabel(environment, TextStyles::secondaryCaption,
                                     QStringLiteral("(banner slot)"));
        banner->setVisible(showsBanner);
        auto* page = new QWidget;
        auto* layout = new QVBoxLayout(page);
        layout->setContentsMargins(24, 24, 24, 24);
        layout->addWidget(new TextLabel(
            environment, TextStyles::pageTitle,
            QString::fromUtf8(NavigationItems::title(selected).data(),
                              static_cast<qsizetype>(NavigationItems::title(selected).size()))));
        layout->addStretch(1);
        auto* outer = new QVBoxLayout(this);
        outer->setContentsMargins(0, 0, 0, 0);
        outer->addWidget(new AppShell(environment, selection_.binding(), footer, banner, page));
    }

private:
    State<NavigationItem> selection_;
};

} // namespace

std::vector<Specimen> appShellSpecimens() {
    return {
        {"app-shell",
         [](FakeViewEnvironment& environment) {
             return new ShellSample(environment, NavigationItem::activity, true);
         },
         {}},
        {"app-shell-account",
         [](FakeViewEnvironment& environment) {
             return new ShellSample(environment, NavigationItem::account, false);
         },
         {}},
    };
}

} // namespace larkvale
