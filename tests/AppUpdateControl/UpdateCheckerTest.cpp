#include "AppUpdateControl/UpdateChecker.h"

#include "Platform/CurlHttpTransport.h"
#include "Platform/Testing/InlineBackgroundTasks.h"
#include "Platform/Testing/ManualClock.h"
#include "Platform/Testing/ManualMainQueue.h"
#include "Platform/Testing/RecordingBrowserOpener.h"
#include "Support/TestBackend.h"

#include <boost/json/parse.hpp>
#include <gtest/gtest.h>

namespace larkvale {
namespace {

using Kind = UpdateCheckResult::Kind;

TEST(UpdateFeed, OnlyASafeAddressMakesAController) {
    struct Case {
        const char* info;
        bool hasController;
    };
    const Case cases[] = {
        {R"({})", false},
        {R"({"LarkvaleUpdateFeedURL": "https://updates.example.com/larkvale.json"})", true},
        {R"({"LarkvaleUpdateFeedURL": "HTTPS://updates.example.com/f"})", true},
        {R"({"LarkvaleUpdateFeedURL": "http://updates.example.com/f"})", false},
        {R"({"LarkvaleUpdateFeedURL": "http://127.0.0.1:8080/f"})", true},
        {R"({"LarkvaleUpdateFeedURL": "file:///etc/passwd"})", false},
        {R"({"LarkvaleUpdateFeedURL": "https://"})", false},
        {R"({"LarkvaleUpdateFeedURL": "updates.example.com/f"})", false},
        {R"({"LarkvaleUpdateFeedURL": true})", false},
    };
    ManualClock clock;
    ManualMainQueue mainQueue{clock};
    InlineBackgroundTasks tasks;
    RecordingBrowserOpener browser;
    struct Silent : UpdatePrompts {
        bool offerUpdate(const UpdateOffer&, const std::string&) override { return false; }
        void reportUpToDate(const std::string&) override {}
        void reportFailure(const std::string&) override {}
    } prompts;
    for (const auto& c : cases) {
        const auto info = boost::json::parse(c.info).as_object();
        const auto updater = AppUpdater::make(
            info, {mainQueue, tasks, std::make_shared<CurlHttpTransport>(), browser, prompts},
            "1.0");
        EXPECT_EQ(updater.controller != nullptr, c.hasController) << c.info;
    }
}

TEST(UpdateFeed, ComparesTheAnnouncedVersionWithTheRunningOne) {
    struct Case {
        int status;
        const char* body;
        const char* running;
        Kind kind;
    };
    const Case cases[] = {
        {200, R"({"version": "1.5.0", "page": "https://example.com/dl"})", "1.4.9", Kind::newer},
        {200, R"({"version": "1.10", "page": "https://example.com/dl"})", "1.9", Kind::newer},
        {200, R"({"version": "1.5.0.1", "page": "https://example.com/dl"})", "1.5.0", Kind::newer},
        {200, R"({"version": "1.5.0", "page": "https://example.com/dl"})", "1.5.0", Kind::upToDate},
        {200, R"({"version": "1.5", "page": "https://example.com/dl"})", "1.5.0", Kind::upToDate},
        {200, R"({"version": "1.4", "page": "https://example.com/dl"})", "1.5", Kind::upToDate},
        // Not the feed's form, or a page that is not https: nothing to offer.
        {200, R"({"version": "1.5.0", "page": "http://example.com/dl"})", "1.0", Kind::failed},
        {200, R"({"version": "1.5.0", "page": "http://127.0.0.1/dl"})", "1.0", Kind::failed},
        {200, R"({"version": "1.5.0", "page": "javascript:open"})", "1.0", Kind::failed},
        {200, R"({"version": "1.5.0", "page": "file:///tmp/x"})", "1.0", Kind::failed},
        {200, R"({"version": "1.5.0-beta", "page": "https://example.com/dl"})", "1.0",
         Kind::failed},
        {200, R"({"version": "", "page": "https://example.com/dl"})", "1.0", Kind::failed},
        {200, R"({"version": "1..5", "page": "https://example.com/dl"})", "1.0", Kind::failed},
        {200, R"({"version": 2, "page": "https://example.com/dl"})", "1.0", Kind::failed},
        {200, R"({"version": "2.0"})", "1.0", Kind::failed},
        {200, R"(["2.0"])", "1.0", Kind::failed},
        {200, "not json", "1.0", Kind::failed},
        {404, R"({"version": "2.0", "page": "https://example.com/dl"})", "1.0", Kind::failed},
        {500, "", "1.0", Kind::failed},
    };
    for (const auto& c : cases) {
        const auto result = evaluateUpdateFeed(c.status, c.body, c.running);
        EXPECT_EQ(result.kind, c.kind) << c.status << " " << c.body << " vs " << c.running;
        EXPECT_EQ(result.offer.has_value(), c.kind == Kind::newer) << c.body;
        EXPECT_EQ(result.problem.empty(), c.kind != Kind::failed) << c.body;
    }
}

struct RecordingPrompts : UpdatePrompts {
    bool acceptsOffer = true;
    std::vector<std::string> said;

    bool offerUpdate(const UpdateOffer& offer, const std::string& running) override {
        said.push_back("offer " + offer.version + " over " + running);
        return acceptsOffer;
    }
    void reportUpToDate(const std::string& running) override {
        said.push_back("up to date " + running);
    }
    void reportFailure(const std::string&) override { said.push_back("failed"); }
};

struct Rig {
    TestBackend backend;
    ManualClock clock;
    ManualMainQueue mainQueue{clock};
    InlineBackgroundTasks tasks;
    RecordingBrowserOpener browser;
    RecordingPrompts prompts;
    std::shared_ptr<UpdateChecker> checker;

    explicit Rig(std::string running) {
        boost::json::object info;
        info[updateFeedKey] = backend.baseURL() + "feed.json";
        checker =
            AppUpdater::make(
                info, {mainQueue, tasks, std::make_shared<CurlHttpTransport>(), browser, prompts},
                std::move(running))
                .controller;
    }

    void announce(const std::string& body, int status = 200) {
        TestBackend::Reply reply;
        reply.status = status;
        reply.body = body;
        backend.reply("/feed.json", reply);
    }
};

TEST(UpdateChecker, OffersTheDownloadPageOfANewerVersionFromTheFeed) {
    Rig rig("1.4.0");
    ASSERT_NE(rig.checker, nullptr);
    rig.announce(R"({"version": "1.5.0", "page": "https://example.com/larkvale/1.5.0"})");

    rig.checker->checkInBackground();
    // The answer comes back through the main queue, never inside the call.
    EXPECT_TRUE(rig.prompts.said.empty());
    EXPECT_TRUE(rig.checker->isChecking());
    rig.mainQueue.runPending();
    EXPECT_EQ(rig.prompts.said, std::vector<std::string>{"offer 1.5.0 over 1.4.0"});
    EXPECT_EQ(rig.browser.openedURLs,
              std::vector<std::string>{"https://example.com/larkvale/1.5.0"});
    ASSERT_EQ(rig.backend.requests().size(), 1u);
    EXPECT_EQ(rig.backend.requests()[0].method, "GET");

    // Declined: no page opens.
    rig.prompts.acceptsOffer = false;
    rig.checker->checkForUpdates();
    rig.mainQueue.runPending();
    EXPECT_EQ(rig.browser.openedURLs.size(), 1u);
}

TEST(UpdateChecker, OnlyTheUsersCheckSaysUpToDateOrFailed) {
    Rig rig("1.5.0");
    rig.announce(R"({"version": "1.5.0", "page": "https://example.com/dl"})");
    rig.checker->checkInBackground();
    rig.mainQueue.runPending();
    EXPECT_TRUE(rig.prompts.said.empty());
    rig.checker->checkForUpdates();
    rig.mainQueue.runPending();
    EXPECT_EQ(rig.prompts.said, std::vector<std::string>{"up to date 1.5.0"});

    rig.prompts.said.clear();
    rig.announce("{}", 503);
    rig.checker->checkInBackground();
    rig.mainQueue.runPending();
    EXPECT_TRUE(rig.prompts.said.empty());
    rig.checker->checkForUpdates();
    rig.mainQueue.runPending();
    EXPECT_EQ(rig.prompts.said, std::vector<std::string>{"failed"});
    EXPECT_TRUE(rig.browser.openedURLs.empty());
}

TEST(UpdateChecker, FollowsARedirectOnlyWhileItStaysSecure) {
    TestBackend backend;
    auto moved = [](std::string location) {
        TestBackend::Reply reply;
        reply.status = 302;
        reply.headers = {{"Location", std::move(location)}};
        return reply;
    };
    TestBackend::Reply feed;
    feed.body = R"({"version": "2.0", "page": "https://example.com/dl"})";
    backend.reply("/feed.json", moved("/moved/feed.json"));
    backend.reply("/moved/feed.json", feed);
    backend.reply("/away.json", moved("http://example.com/feed.json"));
    backend.reply("/loop.json", moved("/loop.json"));
    CurlHttpTransport transport;

    const auto followed = fetchUpdateFeed(transport, backend.baseURL() + "feed.json", "1.0");
    EXPECT_EQ(followed.kind, Kind::newer);
    const auto away = fetchUpdateFeed(transport, backend.baseURL() + "away.json", "1.0");
    EXPECT_EQ(away.kind, Kind::failed);
    const auto loop = fetchUpdateFeed(transport, backend.baseURL() + "loop.json", "1.0");
    EXPECT_EQ(loop.kind, Kind::failed);
    EXPECT_EQ(backend.requests().size(), 2u + 1u + (maximumFeedRedirects + 1u));
}

} // namespace
} // namespace larkvale
