// The Settings page over the real model, storage files in a temporary directory and virtual
// time, shown in an offscreen window and driven by clicks and typing.

#include "Pages/Views/SettingsPage.h"

#include "Components/Testing/FakeViewEnvironment.h"
#include "Components/Views/AccessibilityPermissionRow.h"
#include "Components/Views/BezeledTextField.h"
#include "Components/Views/BlocklistEditor.h"
#include "Components/Views/InlineNoticeLine.h"
#include "Components/Views/LinkButton.h"
#include "Components/Views/NoticeText.h"
#include "Components/Views/PushButton.h"
#include "Components/Views/SettingStepperRow.h"
#include "Components/Views/SettingToggleRow.h"
#include "Components/Views/SettingsSection.h"
#include "Components/Views/StatusLight.h"
#include "Components/Views/Switch.h"
#include "Components/Views/TextBlock.h"
#include "Components/Views/TextLabel.h"
#include "Pages/SettingsPageRig.h"
#include "Pages/Views/SettingsPageLayout.h"
#include "ViewTesting.h"

#include <QScrollArea>
#include <QScrollBar>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace larkvale {
namespace {

using namespace page_views;

class SettingsPageTest : public ::testing::Test, protected SettingsPageRig {
protected:
    void makePage() {
        model = makeModel();
        page = std::make_unique<SettingsPage>(
            model, [this](const std::string& id) { openedWindows.push_back(id); }, environment);
    }

    PushButton& button(const QString& title) const {
        for (PushButton* candidate : page->findChildren<PushButton*>()) {
            if (candidate->text() == title) {
                return *candidate;
            }
        }
        ADD_FAILURE() << "no button " << title.toStdString();
        return *page->findChild<PushButton*>();
    }

    QScrollBar& scrollBar() const { return *page->arrangement().scrollArea().verticalScrollBar(); }

    FakeViewEnvironment environment;
    std::shared_ptr<SettingsPageModel> model;
    std::unique_ptr<SettingsPage> page;
    std::vector<std::string> openedWindows;
};

TEST_F(SettingsPageTest, SectionsAndSwitchRowsFollowTheModelsEntries) {
    accessibility.trusted = false;
    makePage();

    const struct {
        const char* title;
        std::optional<const char*> group;
        bool hasFooter;
    } sections[] = {
        {"Permissions", "Your data", false},    {"Blocklist", std::nullopt, true},
        {"Event types", std::nullopt, false},   {"Session context", std::nullopt, false},
        {"Idle threshold", std::nullopt, true}, {"General", "Other settings", false},
    };
    ASSERT_EQ(page->sections().size(), std::size(sections));
    for (std::size_t i = 0; i < std::size(sections); ++i) {
        const SettingsSection& section = *page->sections()[i];
        SCOPED_TRACE(sections[i].title);
        EXPECT_EQ(section.title().text(), sections[i].title);
        EXPECT_EQ(section.groupTitle() != nullptr, sections[i].group.has_value());
        if (section.groupTitle() != nullptr && sections[i].group) {
            EXPECT_EQ(section.groupTitle()->text(), *sections[i].group);
        }
        EXPECT_EQ(section.footer() != nullptr, sections[i].hasFooter);
    }
    EXPECT_EQ(page->sections()[1]->footer()->text().toStdString(),
              SettingsPageModel::blocklistFooter);
    EXPECT_EQ(page->sections()[4]->footer()->text().toStdString(),
              SettingsPageModel::idleThresholdFooter);
    EXPECT_EQ(page->sections()[2]->rows().size(), SettingsPageModel::eventTypes().size());
    EXPECT_EQ(page->sections()[3]->rows().size(), SettingsPageModel::contextMetrics().size());

    using Entry = std::variant<EventType, ContextMetric>;
    const struct {
        Entry entry;
        const char* title;
        bool locked;
        bool needsAccessibility;
    } rows[] = {
        {EventType::lifecycle, "Logging start and stop", true, false},
        {EventType::sessions, "App sessions", true, false},
        {EventType::screenLock, "Screen lock", true, false},
        {EventType::sleep, "Sleep and wake", true, false},
        {EventType::windowSwitches, "Window switches start sessions", false, true},
        {EventType::titleChanges, "Title changes start sessions", false, true},
        {EventType::displaySleep, "Display sleep", false, false},
        {EventType::screensaver, "Screensaver", false, false},
        {EventType::audioOutput, "Audio playback", false, false},
        {EventType::audioInput, "Microphone", false, false},
        {EventType::video, "Video playback", false, false},
        {ContextMetric::inputActivity, "Seconds with any input", true, false},
        {ContextMetric::keyPresses, "Key presses", false, false},
        {ContextMetric::modifierPresses, "Modifier key presses", false, false},
        {ContextMetric::clicks, "Clicks", false, false},
        {ContextMetric::drags, "Drags", false, false},
        {ContextMetric::scrollTicks, "Scroll ticks", false, false},
        {ContextMetric::mouseDistance, "Mouse distance", false, false},
        {ContextMetric::pasteboardChanges, "Clipboard changes", false, false},
        {ContextMetric::focusedRole, "Focused element type", false, true},
        {ContextMetric::charactersAdded, "Characters added", false, true},
        {ContextMetric::foregroundAudio, "Session app playing audio", false, false},
        {ContextMetric::foregroundVideo, "Session app playing video", false, false},
    };
    for (const auto& expected : rows) {
        SCOPED_TRACE(expected.title);
        SettingToggleRow& row = std::visit(
            [this](auto entry) -> SettingToggleRow& { return page->row(entry); }, expected.entry);
        EXPECT_EQ(row.findChild<TextLabel*>()->text(), expected.title);
        EXPECT_EQ(row.isLocked(), expected.locked);
        ASSERT_EQ(row.noticeLine() != nullptr, expected.needsAccessibility);
        if (expected.needsAccessibility) {
            EXPECT_FALSE(row.toggle().isChecked()) << "off without the permission";
            EXPECT_EQ(row.noticeLine()->notice().text, "Needs Accessibility");
            EXPECT_EQ(row.noticeLine()->notice().linkTitle, "Turn on in Permissions");
            EXPECT_EQ(row.noticeLine()->notice().systemImage, std::nullopt);
        }
    }
}

TEST_F(SettingsPageTest, GrantingThePermissionRemovesTheNoticesAndShowsTheStoredValues) {
    accessibility.trusted = false;
    makePage();
    ASSERT_TRUE(showActive(*page, {720, 600}));
    SettingToggleRow& windowSwitches = page->row(EventType::windowSwitches);
    ASSERT_NE(windowSwitches.noticeLine(), nullptr);
    EXPECT_FALSE(windowSwitches.toggle().isChecked());
    EXPECT_EQ(page->permissionRow().light().value().label, "Accessibility not granted");

    accessibility.trusted = true;
    click(page->permissionRow().recheck());
    mainQueue.runPending();
    EXPECT_EQ(page->permissionRow().light().value().label, "Accessibility granted");
    for (SettingsSection* section : {page->sections()[2], page->sections()[3]}) {
        for (QWidget* row : section->rows()) {
            EXPECT_EQ(static_cast<SettingToggleRow*>(row)->noticeLine(), nullptr);
        }
    }
    EXPECT_TRUE(windowSwitches.toggle().isChecked()) << "the stored value shows";
    EXPECT_TRUE(windowSwitches.toggle().isEnabled());
}

TEST_F(SettingsPageTest, ControlsWriteThroughTheModelAndFollowChangesMadeElsewhere) {
    makePage();
    ASSERT_TRUE(showActive(*page, {720, 600}));

    click(page->row(EventType::screensaver).toggle());
    EXPECT_FALSE(settings.settings().value().isEnabled(EventType::screensaver));
    click(page->row(EventType::sessions).toggle());
    EXPECT_TRUE(settings.settings().value().isEnabled(EventType::sessions)) << "locked";

    settings.setEventTypeEnabled(EventType::screensaver, true);
    settings.setIdleMinutes(7);
    mainQueue.runPending();
    EXPECT_TRUE(page->row(EventType::screensaver).toggle().isChecked());
    EXPECT_EQ(page->idleThreshold().field().text(), "7");

    BezeledTextField& idle = page->idleThreshold().field();
    idle.setFocus(Qt::OtherFocusReason);
    idle.selectAll();
    QTest::keyClicks(&idle, "500");
    QTest::keyClick(&idle, Qt::Key_Return);
    EXPECT_EQ(settings.settings().value().idleMinutes, 120) << "clamped into 1...120";
    mainQueue.runPending();
    EXPECT_EQ(idle.text(), "120");

    BlocklistEditor& blocklist = page->blocklist();
    EXPECT_TRUE(shows(blocklist.emptyLine()));
    for (const char* term : {"Bank", "Diary"}) {
        blocklist.field().setFocus(Qt::OtherFocusReason);
        QTest::keyClicks(&blocklist.field(), term);
        click(blocklist.addButton());
    }
    mainQueue.runPending();
    EXPECT_EQ(blocklist.terms(), (std::vector<std::string>{"Diary", "Bank"})) << "newest first";
    EXPECT_FALSE(shows(blocklist.emptyLine()));
}

TEST_F(SettingsPageTest, GeneralButtonsReachTheirActionsAndAFailedDownloadIsShown) {
    makePage();
    ASSERT_TRUE(showActive(*page, {720, 600}));

    click(button(QStringLiteral("Report a problem\u2026")));
    EXPECT_EQ(openedWindows, (std::vector<std::string>{"report-problem"}));
    click(button(QStringLiteral("Show data folder in file manager")));
    EXPECT_EQ(desktop.shownFolders.size(), 1U);
    click(button(QStringLiteral("Quit Larkvale")));
    EXPECT_EQ(application.terminations, 1U);
    EXPECT_TRUE(button(QStringLiteral("Quit Larkvale")).look() == PushButton::Look::destructive);

    bool versionShown = false;
    for (TextLabel* label : page->findChildren<TextLabel*>()) {
        versionShown = versionShown || label->text() == "Version 1.4.2";
    }
    EXPECT_TRUE(versionShown);

    EXPECT_FALSE(shows(page->exportFailure()));
    click(button(QStringLiteral("Download today's data")));
    ASSERT_TRUE(saveDialog.isOpen());
    saveDialog.answer(storage / "missing-folder" / "today.jsonl");
    mainQueue.runPending();
    EXPECT_TRUE(shows(page->exportFailure()));
    EXPECT_EQ(page->exportFailure().text().toStdString(), model->exportFailure().value());
}

TEST_F(SettingsPageTest, ANoticeLinkScrollsUpToThePermissionRowEachTimeItIsFollowed) {
    accessibility.trusted = false;
    makePage();
    ASSERT_TRUE(showActive(*page, {720, 400}));
    QApplication::processEvents();
    ASSERT_GT(scrollBar().maximum(), 0);

    for (int time = 0; time < 2; ++time) {
        SCOPED_TRACE(time);
        scrollBar().setValue(scrollBar().maximum());
        click(page->row(ContextMetric::focusedRole).noticeLine()->link());
        environment.advance(Seconds(0.1));
        EXPECT_GT(scrollBar().value(), 0) << "on its way";
        EXPECT_LT(scrollBar().value(), scrollBar().maximum());
        environment.advance(Seconds(1));
        EXPECT_EQ(scrollBar().value(), 0) << "the row at the top cannot come further down";
        EXPECT_FALSE(page->arrangement().isScrolling());
    }
}

/// Tall sections in a short layout, the third one named.
class SettingsPageLayoutTest : public ::testing::Test {
protected:
    void makeLayout() {
        layout = std::make_unique<SettingsPageLayout>(environment, target.binding());
        for (int i = 0; i < 5; ++i) {
            auto* section = new QWidget;
            section->setFixedHeight(300);
            layout->addSection(section);
            sections.push_back(section);
        }
        layout->setScrollId(*sections[2], "third");
        ASSERT_TRUE(showActive(*layout, {600, 400}));
        QApplication::processEvents();
    }

    int centreOffset() const {
        const QWidget& viewport = *layout->scrollArea().viewport();
        return sections[2]->mapTo(&viewport, QPoint(0, 150)).y() - viewport.height() / 2;
    }

    FakeViewEnvironment environment;
    State<std::optional<std::string>> target;
    std::unique_ptr<SettingsPageLayout> layout;
    std::vector<QWidget*> sections;
};

TEST_F(SettingsPageLayoutTest, ATargetScrollsItsViewToTheMiddleAndIsClearedForTheNextAsk) {
    makeLayout();
    for (bool reduceMotion : {false, true}) {
        SCOPED_TRACE(reduceMotion);
        environment.setReduceMotion(reduceMotion);
        layout->scrollArea().verticalScrollBar()->setValue(0);
        target.set("third");
        EXPECT_EQ(target.value(), std::nullopt);
        EXPECT_EQ(layout->isScrolling(), !reduceMotion);
        environment.advance(Seconds(1));
        EXPECT_NEAR(centreOffset(), 0, 1);
    }

    const int before = layout->scrollArea().verticalScrollBar()->value();
    target.set("no such view");
    environment.advance(Seconds(1));
    EXPECT_EQ(layout->scrollArea().verticalScrollBar()->value(), before);
    EXPECT_EQ(target.value(), std::nullopt);
}

} // namespace
} // namespace larkvale
