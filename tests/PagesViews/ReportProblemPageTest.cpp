// The Report a Problem window's content over the real model, problem reporter and
// connection, sending to the loopback backend; the report's post waits in a queue until the
// test lets it go.

#include "Pages/Views/ReportProblemPage.h"

#include "Components/Testing/FakeViewEnvironment.h"
#include "Components/Views/CheckboxToggle.h"
#include "Components/Views/DisclosedText.h"
#include "Components/Views/EmailField.h"
#include "Components/Views/NoticeText.h"
#include "Components/Views/PushButton.h"
#include "Components/Views/TextArea.h"
#include "Components/Views/TextLabel.h"
#include "Pages/Views/DialogLayout.h"
#include "Platform/Testing/QueuedBackgroundTasks.h"
#include "Sync/ProblemReporter.h"
#include "Sync/SyncFixture.h"
#include "ViewTesting.h"

#include <QPlainTextEdit>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace larkvale {
namespace {

using namespace page_views;

constexpr const char* reportPath = "/api/report_desktop_problem/";

class ReportProblemPageTest : public SyncFixture {
protected:
    void makePage(bool signedIn) {
        makeSync(signedIn);
        problems = std::make_unique<ProblemReporter>(
            *connection, *sync, updateControl,
            ProblemReporter::Services{mainQueue, posts, reporter, runningVersion, "Test OS 1.0",
                                      environment, "", http});
        model = ReportProblemModel::create(*problems, *connection, mainQueue, Locale("en_US"));
        page = std::make_unique<ReportProblemPage>(
            model,
            [this] {
                ++dismissals;
                page->hide();
            },
            viewEnvironment);
        ASSERT_TRUE(showActive(*page, page->sizeHint()));
    }

    void type(QWidget& field, const QString& text) {
        QTest::keyClicks(&field, text);
        mainQueue.runPending();
    }

    /// A key pressed where focus is, or on the page when no control has it.
    void press(Qt::Key key) {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus != nullptr ? focus : page.get(), key);
        mainQueue.runPending();
    }

    /// Lets the queued posts reach the backend and takes their outcome.
    void finishPosts() {
        posts.runAll();
        mainQueue.runPending();
    }

    QPlainTextEdit& editor() const { return page->message().editor(); }

    FakeViewEnvironment viewEnvironment;
    QueuedBackgroundTasks posts;
    std::unique_ptr<ProblemReporter> problems;
    std::shared_ptr<ReportProblemModel> model;
    std::unique_ptr<ReportProblemPage> page;
    int dismissals = 0;
};

TEST_F(ReportProblemPageTest, SignedInOnlyAMessageIsNeededAndReturnInItStartsANewLine) {
    makePage(true);
    EXPECT_EQ(ReportProblemPage::windowIdentifier, "report-problem");
    EXPECT_EQ(ReportProblemPage::windowTitle, "Report a Problem");
    EXPECT_EQ(page->formDialog().title().text(), "Report a problem");
    EXPECT_EQ(page->formDialog().QWidget::width(), DialogLayout::width);
    // The actions sit at the trailing edge inside the padding, Cancel first, 10 points apart.
    const QRect send = page->send().geometry();
    const QRect cancel = page->cancel().geometry();
    EXPECT_EQ(page->send().mapTo(&page->formDialog(), QPoint(send.width(), 0)).x(),
              DialogLayout::width - DialogLayout::padding);
    EXPECT_EQ(send.left() - cancel.right() - 1, 10);
    EXPECT_EQ(send.center().y(), cancel.center().y());
    EXPECT_FALSE(shows(page->email()));
    EXPECT_FALSE(page->send().isEnabled());
    EXPECT_TRUE(editor().hasFocus()) << "typing goes to the message at once";

    type(editor(), QStringLiteral("  "));
    EXPECT_FALSE(page->send().isEnabled()) << "blank";
    type(editor(), QStringLiteral("Crash"));
    EXPECT_TRUE(page->send().isEnabled());

    press(Qt::Key_Return);
    EXPECT_EQ(model->message().value(), "  Crash\n");
    EXPECT_EQ(posts.queuedCount(), 0U) << "Return in the message sends nothing";
}

TEST_F(ReportProblemPageTest, SignedOutSendWaitsForAValidAddressAndALongMessageIsWarned) {
    makePage(false);
    ASSERT_TRUE(shows(page->email()));
    EXPECT_FALSE(shows(page->emailHint())) << "nothing to send yet";
    type(editor(), QStringLiteral("The stats page is empty"));
    EXPECT_FALSE(page->send().isEnabled()) << "no address yet";
    // Send says why it waits, right under the address.
    ASSERT_TRUE(shows(page->emailHint()));
    EXPECT_EQ(page->emailHint().text(), "Add your email address so we can get back to you.");
    EXPECT_GT(topIn(page->emailHint(), *page), topIn(page->email(), *page));
    page->email().setFocus(Qt::OtherFocusReason);
    type(page->email(), QStringLiteral("me@example"));
    EXPECT_FALSE(page->send().isEnabled());
    EXPECT_EQ(page->emailHint().text(), "Enter a whole email address, like name@example.com.");
    type(page->email(), QStringLiteral(".com"));
    EXPECT_TRUE(page->send().isEnabled());
    EXPECT_FALSE(shows(page->emailHint()));

    EXPECT_FALSE(shows(page->lengthWarning()));
    model->message().set(std::string(ProblemReporter::maximumMessageLength + 1, 'a'));
    mainQueue.runPending();
    ASSERT_TRUE(shows(page->lengthWarning()));
    EXPECT_EQ(page->lengthWarning().text(), "Keep it under 10,000 characters (10,001 now).");
    EXPECT_GT(topIn(page->lengthWarning(), *page), topIn(page->message(), *page));
    EXPECT_LT(topIn(page->lengthWarning(), *page), topIn(page->email(), *page));
    EXPECT_FALSE(page->send().isEnabled());

    page->email().setFocus(Qt::OtherFocusReason);
    press(Qt::Key_Return);
    EXPECT_EQ(posts.queuedCount(), 0U) << "Send cannot act, so Return does nothing";
    press(Qt::Key_Escape);
    EXPECT_EQ(dismissals, 1) << "Escape from the address field cancels too";
    EXPECT_EQ(model->email().value(), "me@example.com") << "the address stays as typed";
}

TEST_F(ReportProblemPageTest, WhileSendingTheInputsWaitAndCancelClosesWithoutStoppingThePost) {
    makePage(true);
    type(editor(), QStringLiteral("Crash on launch"));
    page->send().setFocus(Qt::OtherFocusReason);
    press(Qt::Key_Return);
    ASSERT_TRUE(model->isSending());
    EXPECT_FALSE(page->inputs().isEnabled());
    EXPECT_EQ(page->send().text(), QStringLiteral("Sending\u2026"));
    EXPECT_FALSE(page->send().isEnabled());
    EXPECT_TRUE(page->cancel().isEnabled());
    EXPECT_TRUE(page->diagnostics().isEnabled()) << "what is sent can still be read";

    press(Qt::Key_Return);
    EXPECT_EQ(posts.queuedCount(), 1U) << "one post, however often Return is pressed";

    click(page->cancel());
    EXPECT_EQ(dismissals, 1);
    EXPECT_FALSE(model->isSending()) << "the form starts over at once";
    EXPECT_EQ(model->message().value(), "");
    finishPosts();
    EXPECT_EQ(backend.requests(reportPath).size(), 1U);
    EXPECT_TRUE(model->isSent()) << "the post's outcome replaces the fresh state";
}

TEST_F(ReportProblemPageTest, AFailureShowsUnderTheDisclosureAndTheReportCanBeSentAgain) {
    makePage(true);
    backend.reply(reportPath, {503, "<html>down</html>", {}});
    type(editor(), QStringLiteral("Crash on launch"));
    click(page->send());
    finishPosts();

    ASSERT_TRUE(shows(page->failure()));
    EXPECT_EQ(page->failure().text().toStdString(), model->failureMessage().value());
    EXPECT_GT(topIn(page->failure(), *page), topIn(page->diagnostics(), *page));
    EXPECT_TRUE(page->inputs().isEnabled());
    EXPECT_EQ(editor().toPlainText(), QStringLiteral("Crash on launch"));

    backend.reply(reportPath, {201, "{}", {}});
    type(editor(), QStringLiteral(", twice"));
    click(page->send());
    finishPosts();
    EXPECT_TRUE(shows(page->sentDialog()));
    EXPECT_FALSE(shows(page->formDialog()));
    EXPECT_EQ(page->sentDialog().title().text(), "Report sent");
}

TEST_F(ReportProblemPageTest, DoneOrEscapeClosesTheWindowAndTheNextOpeningShowsAnEmptyForm) {
    makePage(true);
    type(editor(), QStringLiteral("Crash on launch"));
    click(page->send());
    finishPosts();
    ASSERT_TRUE(shows(page->sentDialog()));

    press(Qt::Key_Return);
    EXPECT_EQ(dismissals, 1) << "Return presses Done";
    EXPECT_EQ(model->message().value(), "");

    ASSERT_TRUE(showActive(*page, page->sizeHint()));
    EXPECT_TRUE(shows(page->formDialog()));
    EXPECT_EQ(editor().toPlainText(), QString());

    type(editor(), QStringLiteral("Another thing"));
    model->includesDiagnostics().set(false);
    press(Qt::Key_Escape);
    EXPECT_EQ(dismissals, 2);
    EXPECT_EQ(model->message().value(), "");
    EXPECT_TRUE(model->includesDiagnostics().value());
}

} // namespace
} // namespace larkvale
