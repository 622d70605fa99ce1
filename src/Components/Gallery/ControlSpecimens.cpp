// Sample values for the controls: buttons and fields, settings rows, pickers, search and
// filters, feedback views and status rows.
#include "Components/Binding.h"
#include "Components/Gallery/Specimen.h"
#include "Components/Gallery/SpecimenParts.h"
#include "Components/InlineNotice.h"
#include "Components/StatusLightState.h"
#include "Components/Views/AccessibilityPermissionRow.h"
#include "Components/Views/Banner.h"
#include "Components/Views/BlocklistEditor.h"
#include "Components/Views/CheckboxToggle.h"
#include "Components/Views/ConnectionStatusView.h"
#include "Components/Views/DisclosedText.h"
#include "Components/Views/EmailField.h"
#include "Components/Views/EmptyState.h"
#include "Components/Views/FilterSummary.h"
#include "Components/Views/FilterToggle.h"
#include "Components/Views/IconButton.h"
#include "Components/Views/InlineNoticeLine.h"
#include "Components/Views/LinkButton.h"
#include "Components/Views/MenuPicker.h"
#include "Components/Views/NoticeText.h"
#include "Components/Views/PeriodNavigator.h"
#include "Components/Views/PushButton.h"
#include "Components/Views/RangePicker.h"
#include "Components/Views/SearchField.h"
#include "Components/Views/SettingStepperRow.h"
#include "Components/Views/SettingToggleRow.h"
#include "Components/Views/SettingsSection.h"
#include "Components/Views/StatusLight.h"
#include "Components/Views/TextArea.h"
#include "Components/Views/TextLabel.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <memory>

namespace larkvale {

namespace {

/// Keeps a binding's value alive as long as the specimen: a child made before the widgets,
/// so it goes first and their bindings disconnect from nothing.
template <class T> class Kept final : public QObject {
public:
    Kept(QObject& owner, T initial) : QObject(&owner), state(std::move(initial)) {}
    State<T> state;
};

template <class T> Binding<T> kept(QObject& owner, T initial) {
    return (new Kept<T>(owner, std::move(initial)))->state.binding();
}

QHBoxLayout* row(QVBoxLayout& into, int spacing = 10) {
    auto* layout = new QHBoxLayout;
    layout->setSpacing(spacing);
    into.addLayout(layout);
    return layout;
}

QWidget* buttons(FakeViewEnvironment& environment) {
    auto* widget = new QWidget;
    auto* layout = specimen::column(*widget, 12);
    layout->addWidget(specimen::heading(environment, QStringLiteral("Buttons")));
    auto* first = row(*layout);
    first->addWidget(new PrimaryButton(environment, QStringLiteral("Sign In")));
    first->addWidget(new SecondaryButton(environment, QStringLiteral("Cancel")));
    first->addWidget(new DestructiveButton(environment, QStringLiteral("Sign Out")));
    first->addWidget(
        new IconButton(environment, QStringLiteral("xmark"), QStringLiteral("Dismiss")));
    first->addWidget(
        new IconButton(environment, QStringLiteral("minus.circle"), QStringLiteral("Remove")));
    first->addStretch(1);

    layout->addWidget(specimen::heading(environment, QStringLiteral("Disabled")));
    auto* second = row(*layout);
    for (auto* button : std::initializer_list<QWidget*>{
             new PrimaryButton(environment, QStringLiteral("Send Report")),
             new SecondaryButton(environment, QStringLiteral("Re-check")),
             new DestructiveButton(environment, QStringLiteral("Delete")),
             new IconButton(environment, QStringLiteral("xmark"), QStringLiteral("Dismiss"))}) {
        button->setEnabled(false);
        second->addWidget(button);
    }
    second->addStretch(1);

    layout->addWidget(specimen::heading(environment, QStringLiteral("Filter toggles and a link")));
    auto* third = row(*layout, 6);
    third->addWidget(new FilterToggle(environment, QStringLiteral("Apps"), kept(*widget, true)));
    third->addWidget(
        new FilterToggle(environment, QStringLiteral("Windows"), kept(*widget, false)));
    third->addWidget(new FilterToggle(environment, QStringLiteral("System"), kept(*widget, true)));
    third->addSpacing(10);
    third->addWidget(new LinkButton(environment, QStringLiteral("Open Settings")));
    third->addStretch(1);
    return widget;
}

QWidget* formFields(FakeViewEnvironment& environment) {
    auto* widget = new QWidget;
    widget->setFixedWidth(460);
    auto* layout = specimen::column(*widget, 10);
    layout->addWidget(
        specimen::heading(environment, QStringLiteral("Text area, empty and filled")));
    layout->addWidget(new TextArea(environment, kept<std::string>(*widget, {}),
                                   QStringLiteral("What happened? What did you expect?")));
    auto* filled = new TextArea(
        environment,
        kept<std::string>(*widget, "The trends page showed yesterday twice after waking the "
                                   "laptop. Switching the range fixed it."),
        QStringLiteral("What happened?"));
    layout->addWidget(filled);
    layout->addWidget(specimen::heading(environment, QStringLiteral("E-mail field")));
    layout->addWidget(new EmailField(environment, kept<std::string>(*widget, {}),
                                     QStringLiteral("Email (optional)")));
    layout->addWidget(new EmailField(environment, kept<std::string>(*widget, "ada@example.org"),
                                     QStringLiteral("Email (optional)")));
    layout->addWidget(specimen::heading(environment, QStringLiteral("Checkboxes")));
    layout->addWidget(new CheckboxToggle(environment, QStringLiteral("Include diagnostics"),
                                         kept(*widget, true)));
    layout->addWidget(new CheckboxToggle(environment, QStringLiteral("Attach today's events"),
                                         kept(*widget, false)));
    layout->addWidget(
        specimen::heading(environment, QStringLiteral("Disclosed text, folded and open")));
    layout->addWidget(new DisclosedText(environment, QStringLiteral("Details"),
                                        QStringLiteral("larkvale 1.0 (42)")));
    auto* open = new DisclosedText(environment, QStringLiteral("What will be sent"),
                                   QStringLiteral("version: 1.0 (42)\nsystem: Debian 12 x86_64\n"
                                                  "desktop: GNOME 43 on X11\nevents: 1,204"));
    open->header().click();
    layout->addWidget(open);
    return widget;
}

InlineNotice accessibilityNotice() {
    return {"lock.shield.fill", "Needs the Accessibility permission", "Open Settings", [] {}};
}

QWidget* settings(FakeViewEnvironment& environment) {
    auto* widget = new QWidget;
    widget->setFixedWidth(500);
    auto* layout = specimen::column(*widget, 18);

    auto* tracking =
        new SettingsSection(environment, QStringLiteral("Tracking"), QStringLiteral("General"),
                            QStringLiteral("Larkvale records only on this computer "
                                           "until you sign in."));
    tracking->addRow(
        new SettingToggleRow(environment, QStringLiteral("Start at login"), kept(*widget, true)));
    auto* detailed =
        new SettingToggleRow(environment, QStringLiteral("Window titles"), kept(*widget, false));
    detailed->setDetail(QStringLiteral("Read the title of the focused window."));
    tracking->addRow(detailed);
    auto* locked = new SettingToggleRow(environment, QStringLiteral("Application switches"),
                                        kept(*widget, true));
    locked->setLocked(true);
    tracking->addRow(locked);
    auto* unavailable =
        new SettingToggleRow(environment, QStringLiteral("Web addresses"), kept(*widget, false));
    unavailable->setUnavailableNotice(accessibilityNotice());
    tracking->addRow(unavailable);
    tracking->addRow(new SettingStepperRow(environment, QStringLiteral("Idle after"),
                                           kept<std::int64_t>(*widget, 5), IntegerRange{1, 120},
                                           QStringLiteral("minutes")));
    layout->addWidget(tracking);

    auto* blocklist = new SettingsSection(environment, QStringLiteral("Blocklist"), std::nullopt,
                                          QStringLiteral("Matching events are not recorded."));
    auto* editor = new BlocklistEditor(
        environment, [](std::string) {}, [](std::string) {});
    editor->setTerms({"1Password", "Private Browsing", "bank.example.com"});
    blocklist->addRow(editor);
    layout->addWidget(blocklist);

    auto* empty = new SettingsSection(environment, QStringLiteral("Blocklist, empty"));
    empty->addRow(new BlocklistEditor(
        environment, [](std::string) {}, [](std::string) {}));
    layout->addWidget(empty);
    return widget;
}

QWidget* pickers(FakeViewEnvironment& environment) {
    auto* widget = new QWidget;
    auto* layout = specimen::column(*widget, 12);
    layout->addWidget(specimen::heading(environment, QStringLiteral("Menu picker")));
    auto* menu = new MenuPicker(environment, QStringLiteral("Hide shorter than"));
    menu->setOptions<int>({0, 5, 30, 60, 300}, kept(*widget, 30), [](const int& seconds) {
        return seconds == 0   ? QStringLiteral("Show all")
               : seconds < 60 ? QStringLiteral("%1 s").arg(seconds)
                              : QStringLiteral("%1 min").arg(seconds / 60);
    });
    auto* menus = row(*layout);
    menus->addWidget(menu);
    menus->addStretch(1);

    layout->addWidget(specimen::heading(environment, QStringLiteral("Range pickers")));
    auto* ranges = row(*layout, 16);
    ranges->addWidget(new RangePicker(environment, kept(*widget, TrendRange::day)));
    ranges->addWidget(new RangePicker(environment, kept(*widget, TrendRange::week),
                                      {TrendRange::day, TrendRange::week, TrendRange::month}));
    ranges->addStretch(1);

    layout->addWidget(specimen::heading(environment, QStringLiteral("Period navigators")));
    for (const auto& [label, forward] : std::initializer_list<std::pair<QString, bool>>{
             {QStringLiteral("Today"), false},
             {QStringLiteral("Mon, Mar 4"), true},
             {QStringLiteral("Feb 26 – Mar 3"), true},
             {QStringLiteral("Dec 29, 2025 – Jan 4, 2026"), true}}) {
        auto* line = row(*layout);
        line->addWidget(new PeriodNavigator(
            environment, label, forward, [] {}, [] {}));
        line->addStretch(1);
    }
    return widget;
}

QWidget* searchAndFilters(FakeViewEnvironment& environment) {
    auto* widget = new QWidget;
    widget->setFixedWidth(520);
    auto* layout = specimen::column(*widget, 12);
    layout->addWidget(
        specimen::heading(environment, QStringLiteral("Search field, empty and typed")));
    layout->addWidget(new SearchField(environment, kept<std::string>(*widget, {}),
                                      QStringLiteral("Search apps, titles, sites")));
    layout->addWidget(new SearchField(environment, kept<std::string>(*widget, "github"),
                                      QStringLiteral("Search apps, titles, sites")));
    layout->addWidget(specimen::heading(environment, QStringLiteral("Filter bar")));
    auto* bar = row(*layout, 6);
    bar->addWidget(
        new SearchField(environment, kept<std::string>(*widget, {}), QStringLiteral("Search")), 1);
    bar->addWidget(new FilterToggle(environment, QStringLiteral("Apps"), kept(*widget, true)));
    bar->addWidget(new FilterToggle(environment, QStringLiteral("Windows"), kept(*widget, false)));
    bar->addWidget(new FilterToggle(environment, QStringLiteral("System"), kept(*widget, true)));
    auto* menu = new MenuPicker(environment, QStringLiteral("Shorter than"));
    menu->setOptions<int>({0, 60}, kept(*widget, 60), [](const int& seconds) {
        return seconds == 0 ? QStringLiteral("Show all") : QStringLiteral("1 min");
    });
    bar->addWidget(menu);
    layout->addWidget(specimen::heading(environment, QStringLiteral("Summaries")));
    layout->addWidget(
        new FilterSummary(environment, QStringLiteral("12 sessions hidden by filters"), [] {}));
    layout->addWidget(new FilterSummary(environment, QStringLiteral("Showing everything")));
    auto* narrow = new FilterSummary(
        environment,
        QStringLiteral("148 short sessions and 12 system events are hidden by the current filters"),
        [] {});
    narrow->setFixedWidth(300);
    layout->addWidget(narrow);
    return widget;
}

QWidget* feedback(FakeViewEnvironment& environment) {
    auto* widget = new QWidget;
    widget->setFixedWidth(640);
    auto* layout = specimen::column(*widget, 14);
    layout->addWidget(new Banner(
        environment,
        QStringLiteral("Sign in to keep your history safe and see it on every computer you use."),
        QStringLiteral("Sign In"), [] {}, QStringLiteral("Not Now"), [] {}, [] {}));
    layout->addWidget(specimen::heading(environment, QStringLiteral("Inline notices")));
    layout->addWidget(new InlineNoticeLine(environment, accessibilityNotice()));
    layout->addWidget(new InlineNoticeLine(
        environment, InlineNotice{std::nullopt, "Titles are hidden for this app", "Show", [] {}}));
    layout->addWidget(specimen::heading(environment, QStringLiteral("Notice and error")));
    layout->addWidget(new NoticeText(
        environment, QStringLiteral("Collection is limited: this session runs on Wayland.")));
    layout->addWidget(new ErrorText(
        environment, QStringLiteral("The report could not be sent. Check the connection.")));
    layout->addWidget(specimen::heading(environment, QStringLiteral("Status lights")));
    auto* lights = row(*layout, 18);
    lights->addWidget(new StatusLight(environment, {StatusLightState::good, "Synced"}));
    lights->addWidget(new StatusLight(environment, {StatusLightState::bad, "Offline"}));
    lights->addWidget(new StatusLight(environment, {StatusLightState::neutral, "Paused"}));
    lights->addWidget(new StatusLight(environment, {StatusLightState::good, std::nullopt}));
    lights->addWidget(new StatusLight(environment, {StatusLightState::bad, std::nullopt}));
    lights->addWidget(new StatusLight(environment, {StatusLightState::neutral, std::nullopt}));
    lights->addStretch(1);
    layout->addWidget(specimen::heading(environment, QStringLiteral("Empty state")));
    auto* empty =
        new EmptyState(environment, QStringLiteral("tray"), QStringLiteral("No activity yet"),
                       QStringLiteral("Sessions and system events appear here as you "
                                      "use the computer."));
    empty->setFixedHeight(200);
    layout->addWidget(empty);
    return widget;
}

QWidget* statusRows(FakeViewEnvironment& environment) {
    auto* widget = new QWidget;
    widget->setFixedWidth(500);
    auto* layout = specimen::column(*widget, 16);
    const QString why =
        QStringLiteral("Larkvale reads window titles, web addresses and document names through the "
                       "accessibility interface. Without it, only application names are recorded.");
    layout->addWidget(new AccessibilityPermissionRow(
        environment, true, why, [] {}, [] {}));
    layout->addWidget(new AccessibilityPermissionRow(
        environment, false, why, [] {}, [] {}));
    auto* connections = row(*layout, 40);
    connections->addWidget(
        new ConnectionStatusView(environment, true, QStringLiteral("ada@example.org")));
    connections->addWidget(new ConnectionStatusView(environment, true));
    connections->addWidget(new ConnectionStatusView(environment, false));
    connections->addStretch(1);
    return widget;
}

} // namespace

std::vector<Specimen> controlSpecimens() {
    return {
        {"buttons", buttons, {}},
        {"form-fields", formFields, {}},
        {"settings-rows", settings, {}},
        {"pickers", pickers, {}},
        {"search-and-filters", searchAndFilters, {}},
        {"feedback", feedback, {}},
        {"status-rows", statusRows, {}},
    };
}

} // namespace larkvale
