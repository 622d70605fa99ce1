// Buttons, fields, settings rows, pickers, search and status rows, driven by real key and
// mouse events offscreen.
#include "Components/Binding.h"
#include "Components/InlineNotice.h"
#include "Components/StatusLightState.h"
#include "Components/Testing/FakeViewEnvironment.h"
#include "Components/Views/AccessibilityPermissionRow.h"
#include "Components/Views/Banner.h"
#include "Components/Views/BezeledTextField.h"
#include "Components/Views/BlocklistEditor.h"
#include "Components/Views/ConnectionStatusView.h"
#include "Components/Views/DisclosedText.h"
#include "Components/Views/FilterSummary.h"
#include "Components/Views/FilterToggle.h"
#include "Components/Views/IconButton.h"
#include "Components/Views/InlineNoticeLine.h"
#include "Components/Views/LinkButton.h"
#include "Components/Views/MenuPicker.h"
#include "Components/Views/PeriodNavigator.h"
#include "Components/Views/PushButton.h"
#include "Components/Views/RangePicker.h"
#include "Components/Views/SearchField.h"
#include "Components/Views/SettingStepperRow.h"
#include "Components/Views/SettingToggleRow.h"
#include "Components/Views/SettingsSection.h"
#include "Components/Views/StatusLight.h"
#include "Components/Views/Stepper.h"
#include "Components/Views/Switch.h"
#include "Components/Views/Symbol.h"
#include "Components/Views/TextArea.h"
#include "Components/Views/TextBlock.h"
#include "Components/Views/TextLabel.h"

#include <QAccessible>
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace larkvale {
namespace {

QString accessibleName(QWidget& widget) {
    QAccessibleInterface* element = QAccessible::queryAccessibleInterface(&widget);
    return element != nullptr ? element->text(QAccessible::Name) : QString();
}

void click(QWidget& widget, QPoint at) {
    QTest::mouseClick(&widget, Qt::LeftButton, {}, at);
}

/// A click where the pointer would land: on the deepest child under `at`.
void clickThrough(QWidget& top, QPoint at) {
    QWidget* target = top.childAt(at);
    if (target == nullptr) {
        target = &top;
    }
    click(*target, target->mapFrom(&top, at));
}

void click(QWidget& widget) {
    click(widget, widget.rect().center());
}

/// A shown, active window holding the widgets under test, so focus really moves.
class Window {
public:
    Window() {
        layout_ = new QVBoxLayout(&window_);
        other_ = new QLineEdit;
        layout_->addWidget(other_);
    }
    void add(QWidget* widget) { layout_->addWidget(widget); }
    bool show() {
        window_.resize(480, window_.sizeHint().height());
        window_.show();
        QApplication::setActiveWindow(&window_);
        return QTest::qWaitForWindowActive(&window_);
    }
    /// Takes focus away from whatever had it, as a click into another field does.
    void focusElsewhere() { other_->setFocus(Qt::MouseFocusReason); }
    QLineEdit& other() { return *other_; }

private:
    QWidget window_;
    QVBoxLayout* layout_;
    QLineEdit* other_;
};

/// An integer setting that counts every write, equal or not.
struct CountedSetting {
    std::int64_t value = 3;
    int writes = 0;
    Emitter<const std::int64_t&> changed;
    Binding<std::int64_t> binding() {
        return Binding<std::int64_t>([this] { return value; },
                                     [this](const std::int64_t& next) {
                                         ++writes;
                                         value = next;
                                         changed.emit(value);
                                     },
                                     &changed);
    }
};

void replaceText(QLineEdit& field, const QString& text) {
    field.setFocus(Qt::MouseFocusReason);
    QTest::keyClick(&field, Qt::Key_A, Qt::ControlModifier);
    if (text.isEmpty()) {
        QTest::keyClick(&field, Qt::Key_Backspace);
    } else {
        QTest::keyClicks(&field, text);
    }
}

TEST(SettingStepperRow, TypedDraftsCommitOnReturnAndOnFocusLoss) {
    const struct {
        QString typed;
        std::int64_t value;
    } cases[] = {
        {QStringLiteral("  42  "), 42},
        {QStringLiteral("+7"), 7},
        {QStringLiteral("-5"), 1},
        {QStringLiteral("500"), 120},
        {QStringLiteral("120"), 120},
        {QStringLiteral("3"), 3}, // the same value is still written
        {QStringLiteral("abc"), 3},
        {QStringLiteral("4 2"), 3},
        {QStringLiteral("1e3"), 3},
        {QStringLiteral("1.5"), 3},
        {QStringLiteral("-"), 3},
        {QStringLiteral("12345678901234567890"), 3},
        {QString(), 3},
    };
    for (const bool byReturn : {true, false}) {
        for (const auto& c : cases) {
            SCOPED_TRACE((byReturn ? "Return, typed " : "focus loss, typed ") +
                         c.typed.toStdString());
            FakeViewEnvironment environment;
            CountedSetting setting;
            Window window;
            auto* row =
                new SettingStepperRow(environment, QStringLiteral("Idle after"), setting.binding(),
                                      {1, 120}, QStringLiteral("minutes"));
            window.add(row);
            ASSERT_TRUE(window.show());
            EXPECT_EQ(row->field().text(), QStringLiteral("3"));

            replaceText(row->field(), c.typed);
            // Typing alone changes only the draft.
            EXPECT_EQ(row->draft(), c.typed.toStdString());
            EXPECT_EQ(setting.writes, 0);
            if (byReturn) {
                QTest::keyClick(&row->field(), Qt::Key_Return);
            } else {
                window.focusElsewhere();
            }
            EXPECT_EQ(setting.value, c.value);
            const bool parses = c.typed.trimmed() != QString() && c.value != 3;
            if (parses || c.typed == QStringLiteral("3")) {
                EXPECT_EQ(setting.writes, 1);
            } else {
                EXPECT_EQ(setting.writes, 0);
            }
            EXPECT_EQ(row->field().text(), QString::number(c.value));
            EXPECT_EQ(row->draft(), std::to_string(c.value));
        }
    }
}

TEST(SettingStepperRow, AFieldLeftUnchangedStillPutsTheValueBack) {
    // Qt's editingFinished stays silent when the text did not change since it last fired;
    // the row must still commit on every focus loss.
    FakeViewEnvironment environment;
    CountedSetting setting;
    Window window;
    auto* row = new SettingStepperRow(environment, QStringLiteral("Idle after"), setting.binding(),
                                      {1, 120}, QStringLiteral("minutes"));
    window.add(row);
    ASSERT_TRUE(window.show());
    for (int round = 1; round <= 2; ++round) {
        replaceText(row->field(), QStringLiteral("abc"));
        window.focusElsewhere();
        EXPECT_EQ(row->field().text(), QStringLiteral("3"));
    }
}

TEST(SettingStepperRow, StepsAndOutsideChangesShowWithoutDisturbingAnotherEdit) {
    FakeViewEnvironment environment;
    State<std::int64_t> idle(5);
    State<std::int64_t> keep(30);
    Window window;
    auto* idleRow = new SettingStepperRow(environment, QStringLiteral("Idle after"), idle.binding(),
                                          {1, 120}, QStringLiteral("minutes"));
    auto* keepRow = new SettingStepperRow(environment, QStringLiteral("Keep"), keep.binding(),
                                          {1, 365}, QStringLiteral("days"));
    window.add(idleRow);
    window.add(keepRow);
    ASSERT_TRUE(window.show());

    click(idleRow->stepper().increment());
    EXPECT_EQ(idle.value(), 6);
    EXPECT_EQ(idleRow->field().text(), QStringLiteral("6"));
    click(idleRow->stepper().decrement());
    click(idleRow->stepper().decrement());
    EXPECT_EQ(idle.value(), 4);
    EXPECT_EQ(idleRow->field().text(), QStringLiteral("4"));

    // Half-typed in one row while another view writes the other setting.
    keepRow->field().setFocus(Qt::MouseFocusReason);
    keepRow->field().setCursorPosition(1);
    QTest::keyClicks(&keepRow->field(), QStringLiteral("5"));
    idle.set(90);
    EXPECT_EQ(idleRow->field().text(), QStringLiteral("90"));
    EXPECT_EQ(keepRow->field().text(), QStringLiteral("350"));
    EXPECT_EQ(keepRow->field().cursorPosition(), 2);
    EXPECT_TRUE(keepRow->field().hasFocus());
    EXPECT_EQ(keep.value(), 30);

    // At an end of the range its step button goes dim.
    idle.set(120);
    EXPECT_FALSE(idleRow->stepper().increment().isEnabled());
    EXPECT_TRUE(idleRow->stepper().decrement().isEnabled());
}

TEST(SettingsSection, AGroupTitleLeadsItsDividerAndTitleAndNoFooterTakesNoSpace) {
    FakeViewEnvironment environment;
    SettingsSection plain(environment, QStringLiteral("Tracking"));
    SettingsSection full(environment, QStringLiteral("Blocklist"), QStringLiteral("Privacy"),
                         QStringLiteral("Matching events are not recorded."));
    for (SettingsSection* section : {&plain, &full}) {
        section->addRow(new QLabel(QStringLiteral("row")));
        section->resize(400, section->sizeHint().height());
        section->show();
        QApplication::processEvents();
    }
    EXPECT_EQ(plain.groupTitle(), nullptr);
    EXPECT_EQ(plain.footer(), nullptr);
    EXPECT_EQ(plain.rows().size(), 1);
    // Without a footer the box is the last thing in the section.
    EXPECT_LE(plain.height() - plain.box().geometry().bottom(), 2);

    ASSERT_NE(full.groupTitle(), nullptr);
    ASSERT_NE(full.footer(), nullptr);
    EXPECT_EQ(full.groupTitle()->text(), QStringLiteral("Privacy"));
    EXPECT_LT(full.groupTitle()->geometry().bottom(), full.title().geometry().top());
    EXPECT_LT(full.title().geometry().bottom(), full.box().geometry().top());
    EXPECT_LT(full.box().geometry().bottom(), full.footer()->geometry().top());
    EXPECT_EQ(full.footer()->text(), QStringLiteral("Matching events are not recorded."));
}

TEST(BlocklistEditor, AddsTrimmedTermsAndKeepsABlankDraft) {
    FakeViewEnvironment environment;
    std::vector<std::string> added;
    std::vector<std::string> removed;
    Window window;
    auto* editor = new BlocklistEditor(
        environment, [&](std::string term) { added.push_back(std::move(term)); },
        [&](std::string term) { removed.push_back(std::move(term)); });
    window.add(editor);
    ASSERT_TRUE(window.show());
    EXPECT_EQ(editor->field().placeholderText(),
              QStringLiteral("App name or window title to block"));
    EXPECT_TRUE(editor->emptyLine().isVisibleTo(editor));
    EXPECT_EQ(editor->addButton().text(), QStringLiteral("Add"));
    EXPECT_FALSE(editor->addButton().isEnabled());

    // Only spaces: Add stays off and Return keeps them.
    editor->field().setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(&editor->field(), QStringLiteral("   "));
    EXPECT_FALSE(editor->addButton().isEnabled());
    QTest::keyClick(&editor->field(), Qt::Key_Return);
    EXPECT_TRUE(added.empty());
    EXPECT_EQ(editor->field().text(), QStringLiteral("   "));

    // Spaces around a name: Return adds the name alone and empties the field.
    QTest::keyClicks(&editor->field(), QStringLiteral("1Password  "));
    EXPECT_TRUE(editor->addButton().isEnabled());
    QTest::keyClick(&editor->field(), Qt::Key_Return);
    EXPECT_EQ(added, std::vector<std::string>{"1Password"});
    EXPECT_EQ(editor->field().text(), QString());
    EXPECT_FALSE(editor->addButton().isEnabled());

    // The button adds too; leaving the field adds nothing.
    QTest::keyClicks(&editor->field(), QStringLiteral(" Private Browsing"));
    window.focusElsewhere();
    EXPECT_EQ(added.size(), 1U);
    EXPECT_EQ(editor->field().text(), QStringLiteral(" Private Browsing"));
    click(editor->addButton());
    EXPECT_EQ(added, (std::vector<std::string>{"1Password", "Private Browsing"}));

    // The owner shows the terms; each line's button removes its term exactly as listed.
    editor->setTerms({"1Password", " spaced term "});
    EXPECT_FALSE(editor->emptyLine().isVisibleTo(editor));
    QWidget* line = editor->termLine(" spaced term ");
    ASSERT_NE(line, nullptr);
    auto* remove = line->findChild<IconButton*>();
    ASSERT_NE(remove, nullptr);
    EXPECT_EQ(remove->toolTip(), QStringLiteral("Remove  spaced term "));
    EXPECT_EQ(accessibleName(*remove), QStringLiteral("Remove  spaced term "));
    QApplication::processEvents();
    click(*remove);
    EXPECT_EQ(removed, std::vector<std::string>{" spaced term "});

    // A kept term keeps its line.
    QWidget* kept = editor->termLine("1Password");
    editor->setTerms({"1Password"});
    EXPECT_EQ(editor->termLine("1Password"), kept);
    EXPECT_EQ(editor->termLine(" spaced term "), nullptr);
    editor->setTerms({});
    EXPECT_TRUE(editor->emptyLine().isVisibleTo(editor));
}

TEST(SettingToggleRow, LockedOrUnavailableSwitchesTakeNoClicksButTheNoticeLinkDoes) {
    FakeViewEnvironment environment;
    State<bool> isOn(false);
    int linkRuns = 0;
    Window window;
    auto* row = new SettingToggleRow(environment, QStringLiteral("Window titles"), isOn.binding());
    window.add(row);
    ASSERT_TRUE(window.show());
    EXPECT_TRUE(row->lock().isHidden());

    click(row->toggle());
    EXPECT_TRUE(isOn.value());

    row->setLocked(true);
    EXPECT_FALSE(row->lock().isHidden());
    EXPECT_EQ(row->lock().toolTip(), QStringLiteral("Always on"));
    click(row->toggle());
    EXPECT_TRUE(isOn.value());

    row->setLocked(false);
    row->setUnavailableNotice(InlineNotice{std::string("lock.shield"),
                                           "Needs the Accessibility permission", "Open Settings",
                                           [&] { ++linkRuns; }});
    ASSERT_NE(row->noticeLine(), nullptr);
    QApplication::processEvents();
    EXPECT_FALSE(row->toggle().isEnabled());
    EXPECT_TRUE(row->isEnabled());
    click(row->toggle());
    EXPECT_TRUE(isOn.value());
    LinkButton& link = row->noticeLine()->link();
    ASSERT_TRUE(link.isEnabled());
    click(link);
    EXPECT_EQ(linkRuns, 1);

    row->setUnavailableNotice(std::nullopt);
    EXPECT_EQ(row->noticeLine(), nullptr);
    click(row->toggle());
    EXPECT_FALSE(isOn.value());
}

TEST(PeriodNavigator, ArrowsTakeClicksAcrossTheirSquaresAndForwardStopsAtThePresent) {
    FakeViewEnvironment environment;
    int backs = 0;
    int forwards = 0;
    PeriodNavigator navigator(
        environment, QStringLiteral("Today"), false, [&] { ++backs; }, [&] { ++forwards; });
    navigator.resize(navigator.sizeHint());
    navigator.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&navigator));
    EXPECT_EQ(navigator.back().size(), QSize(24, 24));
    EXPECT_EQ(navigator.forward().size(), QSize(24, 24));
    EXPECT_EQ(navigator.back().toolTip(), QStringLiteral("Previous period"));
    EXPECT_EQ(accessibleName(navigator.back()), QStringLiteral("Previous period"));
    EXPECT_EQ(navigator.forward().toolTip(), QStringLiteral("Next period"));
    EXPECT_EQ(accessibleName(navigator.forward()), QStringLiteral("Next period"));

    // The corners of the squares, far from the drawn chevrons.
    for (const QPoint at : {QPoint(1, 1), QPoint(22, 22), QPoint(1, 22)}) {
        click(navigator.back(), at);
        click(navigator.forward(), at);
    }
    EXPECT_EQ(backs, 3);
    EXPECT_EQ(forwards, 0);
    EXPECT_FALSE(navigator.forward().isEnabled());

    navigator.setCanGoForward(true);
    click(navigator.forward(), QPoint(22, 1));
    EXPECT_EQ(forwards, 1);

    // Labels that fit in 120 points leave the arrows in place; a longer one widens.
    const int forwardX = navigator.forward().x();
    navigator.setLabel(QStringLiteral("Feb 26 – Mar 3"));
    navigator.resize(navigator.sizeHint());
    QApplication::processEvents();
    EXPECT_EQ(navigator.forward().x(), forwardX);
    EXPECT_GE(navigator.label().width(), 120);
    navigator.setLabel(QStringLiteral("Wednesday, Dec 29, 2025 – Sunday, Jan 4, 2026"));
    navigator.resize(navigator.sizeHint());
    QApplication::processEvents();
    EXPECT_GT(navigator.forward().x(), forwardX);
    EXPECT_FALSE(navigator.label().isTruncated());
}

TEST(RangePicker, SegmentsShowTheRangesGivenAndClicksWriteTheSelection) {
    FakeViewEnvironment environment;
    State<TrendRange> range(TrendRange::day);
    RangePicker all(environment, range.binding());
    ASSERT_EQ(all.count(), 4);
    EXPECT_EQ(all.segment(0).text(), QStringLiteral("1h"));
    EXPECT_EQ(all.chosen(), 1);
    EXPECT_EQ(accessibleName(all), QStringLiteral("Range"));

    RangePicker three(environment, range.binding(),
                      {TrendRange::day, TrendRange::week, TrendRange::month});
    ASSERT_EQ(three.count(), 3);
    QStringList labels;
    for (int i = 0; i < three.count(); ++i) {
        labels << three.segment(i).text();
    }
    EXPECT_EQ(labels, (QStringList{"1d", "1w", "1m"}));
    three.resize(three.sizeHint());
    three.show();
    click(three.segment(2));
    EXPECT_EQ(range.value(), TrendRange::month);
    EXPECT_EQ(all.chosen(), 3);
}

TEST(MenuPicker, TheClosedMenuShowsTheChosenLabelAndChoosingWritesIt) {
    FakeViewEnvironment environment;
    State<int> seconds(30);
    MenuPicker picker(environment, QStringLiteral("Hide shorter than"));
    picker.setOptions<int>({0, 30, 60}, seconds.binding(), [](const int& value) {
        return value == 0 ? QStringLiteral("Show all") : QStringLiteral("%1 s").arg(value);
    });
    EXPECT_EQ(picker.title(), QStringLiteral("Hide shorter than"));
    EXPECT_EQ(picker.menu().currentText(), QStringLiteral("30 s"));
    // On this desktop a pop-up's name is its current text; the title labels it.
    EXPECT_EQ(picker.menu().accessibleName(), QStringLiteral("Hide shorter than"));
    const auto titles = picker.findChildren<QLabel*>();
    ASSERT_EQ(titles.size(), 1);
    EXPECT_EQ(titles.front()->buddy(), &picker.menu());

    picker.resize(picker.sizeHint());
    picker.show();
    picker.menu().setFocus();
    QTest::keyClick(&picker.menu(), Qt::Key_Down);
    EXPECT_EQ(seconds.value(), 60);
    EXPECT_EQ(picker.menu().currentText(), QStringLiteral("60 s"));
    seconds.set(0);
    EXPECT_EQ(picker.menu().currentText(), QStringLiteral("Show all"));
}

TEST(SearchField, TheClearButtonShowsOnlyWithTextAndEmptiesIt) {
    FakeViewEnvironment environment;
    State<std::string> text;
    Window window;
    auto* search = new SearchField(environment, text.binding(), QStringLiteral("Search"));
    window.add(search);
    ASSERT_TRUE(window.show());
    EXPECT_EQ(search->field().placeholderText(), QStringLiteral("Search"));
    EXPECT_FALSE(search->clearButton().isVisible());
    EXPECT_EQ(search->clearButton().toolTip(), QStringLiteral("Clear"));
    EXPECT_EQ(accessibleName(search->clearButton()), QStringLiteral("Clear search"));
    // Qt's own clear action would read differently.
    EXPECT_FALSE(search->field().isClearButtonEnabled());

    search->field().setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(&search->field(), QStringLiteral("g"));
    EXPECT_EQ(text.value(), "g");
    EXPECT_TRUE(search->clearButton().isVisible());
    QTest::keyClick(&search->field(), Qt::Key_Return);
    EXPECT_EQ(text.value(), "g");

    QApplication::processEvents();
    click(search->clearButton());
    EXPECT_EQ(text.value(), "");
    EXPECT_EQ(search->field().text(), QString());
    EXPECT_FALSE(search->clearButton().isVisible());

    text.set("from the page");
    EXPECT_TRUE(search->clearButton().isVisible());
}

TEST(FilterControls, TogglesFlipTheirFlagAndTheSummaryOffersResetOnlyWithACallback) {
    FakeViewEnvironment environment;
    State<bool> apps(false);
    FilterToggle toggle(environment, QStringLiteral("Apps"), apps.binding());
    toggle.resize(toggle.sizeHint());
    toggle.show();
    click(toggle);
    EXPECT_TRUE(apps.value());
    EXPECT_TRUE(toggle.isChecked());
    click(toggle);
    EXPECT_FALSE(apps.value());
    EXPECT_FALSE(toggle.isChecked());

    FilterSummary plain(environment, QStringLiteral("Showing everything"));
    plain.show();
    EXPECT_FALSE(plain.resetLink().isVisible());
    for (auto* label : plain.findChildren<QLabel*>()) {
        EXPECT_FALSE(label->isVisible()) << label->text().toStdString();
    }

    int resets = 0;
    FilterSummary summary(environment,
                          QStringLiteral("148 short sessions and 12 system events are hidden"),
                          [&] { ++resets; });
    summary.resize(220, summary.sizeHint().height());
    summary.show();
    QApplication::processEvents();
    ASSERT_TRUE(summary.resetLink().isVisible());
    const auto dots = summary.findChildren<QLabel*>();
    ASSERT_EQ(dots.size(), 1);
    EXPECT_EQ(dots.front()->text(), QStringLiteral("\u00B7"));
    EXPECT_TRUE(dots.front()->isVisible());
    EXPECT_EQ(summary.resetLink().text(), QStringLiteral("Reset"));
    click(summary.resetLink());
    EXPECT_EQ(resets, 1);
    EXPECT_TRUE(summary.textBlock().isTruncated());
    EXPECT_EQ(summary.textBlock().height(), summary.textBlock().sizeHint().height());
}

TEST(ButtonsAndFields, IconButtonsSpeakTheirHelpAndFormFieldsBindWhatIsTyped) {
    FakeViewEnvironment environment;
    int dismissed = 0;
    Banner banner(
        environment, QStringLiteral("Sign in to keep your history."), QStringLiteral("Sign In"),
        [] {}, QStringLiteral("Not Now"), [] {}, [&] { ++dismissed; });
    banner.resize(640, banner.sizeHint().height());
    banner.show();
    QApplication::processEvents();
    EXPECT_EQ(banner.dismiss().toolTip(), QStringLiteral("Dismiss"));
    EXPECT_EQ(accessibleName(banner.dismiss()), QStringLiteral("Dismiss"));
    click(banner.dismiss());
    EXPECT_EQ(dismissed, 1);
    EXPECT_EQ(banner.message().maximumLines(), 2);

    // The prompt goes with the first character and a click on it starts editing.
    State<std::string> report;
    Window window;
    auto* area = new TextArea(environment, report.binding(), QStringLiteral("What happened?"));
    window.add(area);
    ASSERT_TRUE(window.show());
    EXPECT_GE(area->height(), 140);
    EXPECT_EQ(area->QWidget::minimumHeight(), 140);
    clickThrough(*area, QPoint(20, 12));
    EXPECT_TRUE(area->editor().hasFocus());
    QTest::keyClicks(area->editor().viewport(), QStringLiteral("It"));
    EXPECT_EQ(report.value(), "It");

    DisclosedText details(environment, QStringLiteral("Details"), QStringLiteral("version: 1.0"));
    details.show();
    EXPECT_FALSE(details.isExpanded());
    EXPECT_FALSE(details.content().isVisible());
    click(details.header());
    EXPECT_TRUE(details.isExpanded());
    EXPECT_TRUE(details.content().isVisible());
    EXPECT_TRUE(details.content().textInteractionFlags() & Qt::TextSelectableByMouse);
    click(details.header());
    EXPECT_FALSE(details.content().isVisible());
}

TEST(InlineNoticeLine, ALongNoticeTruncatesOnOneLineAndItsLinkStillRuns) {
    FakeViewEnvironment environment;
    int runs = 0;
    InlineNoticeLine line(environment,
                          InlineNotice{std::nullopt,
                                       "Titles of this application are hidden because it is on "
                                       "the blocklist of the settings page",
                                       "Show", [&] { ++runs; }});
    line.resize(260, line.sizeHint().height());
    line.show();
    QApplication::processEvents();
    // Without a symbol the text comes first.
    EXPECT_EQ(line.textBlock().x(), 0);
    EXPECT_TRUE(line.textBlock().isTruncated());
    EXPECT_EQ(line.textBlock().maximumLines(), 1);
    EXPECT_LE(line.link().geometry().right(), line.width());
    click(line.link());
    EXPECT_EQ(runs, 1);
}

TEST(StatusRows, LightsSpeakTheirLabelAndTheRowsPickTheirLights) {
    FakeViewEnvironment environment;
    StatusLight neutral(environment, {StatusLightState::neutral, std::nullopt});
    EXPECT_EQ(accessibleName(neutral), QStringLiteral("Inactive"));
    StatusLight bad(environment, {StatusLightState::bad, std::nullopt});
    EXPECT_EQ(accessibleName(bad), QStringLiteral("Problem"));
    EXPECT_EQ(bad.sizeHint().width(), 10);
    StatusLight granted(environment,
                        {StatusLightState::good, std::string("Accessibility granted")});
    EXPECT_EQ(accessibleName(granted), QStringLiteral("Accessibility granted"));

    int opens = 0;
    int rechecks = 0;
    AccessibilityPermissionRow row(
        environment, false, QStringLiteral("Why"), [&] { ++opens; }, [&] { ++rechecks; });
    row.show();
    EXPECT_EQ(row.light().value(), StatusLights::accessibilityPermission(false));
    EXPECT_EQ(row.openSystemSettings().text(), QStringLiteral("Open System Settings"));
    EXPECT_EQ(row.recheck().text(), QStringLiteral("Re-check"));
    click(row.recheck());
    click(row.recheck());
    EXPECT_EQ(rechecks, 2);
    EXPECT_EQ(opens, 0);
    EXPECT_EQ(row.light().value().state, StatusLightState::bad);
    row.setTrusted(true);
    EXPECT_EQ(row.light().value().label, std::optional<std::string>("Accessibility granted"));
    EXPECT_TRUE(row.openSystemSettings().isEnabled());
    EXPECT_TRUE(row.recheck().isVisible());
}

} // namespace
} // namespace larkvale
