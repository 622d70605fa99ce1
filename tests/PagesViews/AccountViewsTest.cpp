// The Account page, the sidebar's connection light and the account banner over the real
// connection, sync manager, gate and settings, talking to the loopback backend on virtual
// time.

#include "Components/Testing/FakeViewEnvironment.h"
#include "Components/Views/Banner.h"
#include "Components/Views/BezeledTextField.h"
#include "Components/Views/ConnectionStatusView.h"
#include "Components/Views/Divider.h"
#include "Components/Views/IconButton.h"
#include "Components/Views/NoticeText.h"
#include "Components/Views/PushButton.h"
#include "Components/Views/StatusLight.h"
#include "Components/Views/TextBlock.h"
#include "Pages/Views/AccountFooter.h"
#include "Pages/Views/AccountPage.h"
#include "Pages/Views/AccountPageLayout.h"
#include "Pages/Views/AccountUpsellBanner.h"
#include "Storage/SettingsController.h"
#include "Storage/SettingsFile.h"
#include "Sync/SyncFixture.h"
#include "ViewTesting.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace larkvale {
namespace {

using namespace page_views;

class AccountViewsTest : public SyncFixture {
protected:
    void makePage(bool signedIn) {
        makeSync(signedIn);
        model = AccountPageModel::create(*connection, *sync, updateControl, mainQueue,
                                         {Locale("en_US"), Calendar("America/New_York")});
        page = std::make_unique<AccountPage>(model, environment);
        footer = std::make_unique<AccountFooter>(model, environment);
        ASSERT_TRUE(showActive(*page, {600, 400}));
    }

    void expectSignedIn(bool isSignedIn) {
        EXPECT_EQ(page->status().light().value(), StatusLights::connection(isSignedIn));
        EXPECT_EQ(shows(page->signIn()), !isSignedIn);
        EXPECT_EQ(shows(page->signOut()), isSignedIn);
        const StatusLightValue footerLight =
            isSignedIn ? StatusLightValue{StatusLightState::good, "Connected"}
                       : StatusLightValue{StatusLightState::neutral, "Not connected"};
        EXPECT_EQ(footer->light().value(), footerLight);
    }

    int topOf(const QWidget& widget) const { return topIn(widget, *page); }

    FakeViewEnvironment environment;
    std::shared_ptr<AccountPageModel> model;
    std::unique_ptr<AccountPage> page;
    std::unique_ptr<AccountFooter> footer;
};

TEST_F(AccountViewsTest, SignedOutThePageOffersTheSignInAndShowsNoDetails) {
    makePage(false);
    expectSignedIn(false);
    EXPECT_TRUE(shows(page->arrangement().divider()));
    EXPECT_EQ(footer->sizeHint(), footer->light().sizeHint()) << "no spacing of its own";
    for (QWidget* detail : {static_cast<QWidget*>(&page->syncSummary()),
                            static_cast<QWidget*>(&page->updateMessage()),
                            static_cast<QWidget*>(&page->errorMessage())}) {
        EXPECT_FALSE(shows(*detail));
    }

    click(page->signIn());
    EXPECT_EQ(browser.openedURLs.size(), 1U) << "the browser sign-in starts";

    connection->handleCallback(std::string(scheme) + "://auth/callback?code=c&state=s");
    mainQueue.runPending();
    ASSERT_TRUE(shows(page->errorMessage()));
    EXPECT_EQ(page->errorMessage().text().toStdString(),
              LarkvaleConnection::callbackMismatchMessage);
    EXPECT_GT(topOf(page->errorMessage()), topOf(page->arrangement().divider()));
}

TEST_F(AccountViewsTest, AWaitedSignInOffersCancelAndWithoutABrowserTheAddressToCopy) {
    makePage(false);
    click(page->signIn());
    mainQueue.runPending();
    EXPECT_TRUE(shows(page->waiting()));
    EXPECT_FALSE(shows(page->signIn()));
    EXPECT_FALSE(shows(page->signInAddress())) << "the browser may still open";

    browser.lastFailure();
    mainQueue.runPending();
    ASSERT_TRUE(shows(page->signInAddress()));
    EXPECT_EQ(page->signInAddress().text().toStdString(), browser.openedURLs.back());
    EXPECT_TRUE(page->signInAddress().isReadOnly());
    EXPECT_EQ(page->errorMessage().text().toStdString(), LarkvaleConnection::browserFailedMessage);
    EXPECT_GT(topOf(page->signInAddress()), topOf(page->errorMessage()));
    click(page->copyAddress());
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), browser.openedURLs.back());

    click(page->cancelSignIn());
    mainQueue.runPending();
    EXPECT_FALSE(shows(page->waiting()));
    EXPECT_FALSE(shows(page->signInAddress()));
    EXPECT_FALSE(shows(page->errorMessage()));
    expectSignedIn(false);
}

TEST_F(AccountViewsTest, SignedInThePageShowsTheLastUploadAndARequiredUpdateUnderIt) {
    makePage(true);
    expectSignedIn(true);
    EXPECT_FALSE(shows(page->syncSummary())) << "nothing uploaded yet";

    appendEvents(3);
    syncNow();
    ASSERT_TRUE(shows(page->syncSummary()));
    EXPECT_EQ(page->syncSummary().text().toStdString(), model->syncSummary().value());
    EXPECT_EQ(page->syncSummary().textStyle(), TextStyles::secondaryCaption);
    EXPECT_FALSE(shows(page->updateMessage()));

    updateControl.noteUpdateRequired("Please update Larkvale");
    mainQueue.runPending();
    ASSERT_TRUE(shows(page->updateMessage()));
    EXPECT_EQ(page->updateMessage().text(), "Please update Larkvale");
    EXPECT_GT(topOf(page->updateMessage()), topOf(page->syncSummary()));

    click(page->signOut());
    mainQueue.runPending();
    EXPECT_FALSE(connection->isSignedIn().value());
    expectSignedIn(false);
    EXPECT_FALSE(shows(page->syncSummary()));
}

TEST(AccountPageLayout, StacksStatusActionsDividerAndDetailsFromTheTopInsideItsPadding) {
    FakeViewEnvironment environment;
    auto piece = [](int height) {
        auto* widget = new QWidget;
        widget->setFixedSize(120, height);
        return widget;
    };
    QWidget* status = piece(20);
    QWidget* actions = piece(30);
    QWidget* details = piece(40);
    AccountPageLayout layout(environment, status, actions, details);
    ASSERT_TRUE(showActive(layout, {500, 400}));

    EXPECT_EQ(status->geometry().topLeft(), QPoint(24, 20));
    // 20 points between the items.
    EXPECT_EQ(actions->geometry().topLeft(), QPoint(24, 60));
    EXPECT_EQ(layout.divider().geometry(), QRect(24, 110, 500 - 2 * 24, 1));
    EXPECT_EQ(details->geometry().topLeft(), QPoint(24, 131));
}

/// The banner above a page's content, over an offer that shows after two days of use.
class AccountUpsellBannerTest : public SyncFixture {
protected:
    void makeBanner() {
        makeSync(false);
        for (int day = 2; day >= 1; --day) {
            for (int minute = 0; minute < 200; ++minute) {
                SessionMinute row(Uuid::random(),
                                  clock.now() - std::chrono::days(day) +
                                      std::chrono::minutes(minute),
                                  "UTC", "device-1");
                minutes.append(row);
            }
        }
        model = AccountUpsellModel::create(*connection, settings, minutes, Calendar::utc(),
                                           {mainQueue, tasks(), clock});
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        banner = new AccountUpsellBanner(model, environment);
        layout->addWidget(banner);
        content = new QWidget;
        content->setMinimumHeight(100);
        layout->addWidget(content);
        ASSERT_TRUE(showActive(window, {900, 300}));
    }

    /// Whether the banner shows, with the content under it, or takes no space at all.
    bool bannerShows() {
        QApplication::processEvents();
        const bool shown = shows(*banner);
        EXPECT_EQ(content->y() > 0, shown);
        return shown;
    }

    FakeViewEnvironment environment;
    SettingsFile settingsFile{storage.path(), reporter};
    SettingsController settings{settingsFile, mainQueue};
    std::shared_ptr<AccountUpsellModel> model;
    QWidget window;
    AccountUpsellBanner* banner = nullptr;
    QWidget* content = nullptr;
};

TEST_F(AccountUpsellBannerTest, HidesAtOnceWhenClosedOrDeclinedAndTheTrialOpensTheSignIn) {
    makeBanner();
    EXPECT_FALSE(bannerShows()) << "nothing counted yet";
    mainQueue.runPending();
    ASSERT_TRUE(bannerShows());
    Banner& shown = banner->banner();
    EXPECT_EQ(shown.message().text().toStdString(), AccountUpsellModel::message);
    EXPECT_EQ(shown.primary().text().toStdString(), AccountUpsellModel::trialActionTitle);
    EXPECT_EQ(shown.secondary().text().toStdString(), AccountUpsellModel::optOutActionTitle);

    click(shown.primary());
    EXPECT_EQ(browser.openedURLs.size(), 1U);

    click(shown.dismiss());
    EXPECT_FALSE(bannerShows());
    EXPECT_TRUE(settings.settings().value().accountUpsellDismissedAt.has_value());

    // Offered afresh, then declined for good.
    settings.setSettings(AppSettings());
    mainQueue.runPending();
    ASSERT_TRUE(bannerShows());
    click(shown.secondary());
    EXPECT_FALSE(bannerShows());
    mainQueue.advance(AccountUpsellModel::recheckInterval);
    EXPECT_FALSE(bannerShows());
}

} // namespace
} // namespace larkvale
