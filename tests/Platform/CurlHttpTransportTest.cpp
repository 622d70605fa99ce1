#include "Platform/CurlHttpTransport.h"

#include "Support/TemporaryDirectory.h"
#include "Support/TestBackend.h"
#include "Support/UnloadableModules.h"

#include <gtest/gtest.h>

namespace larkvale {
namespace {

using namespace std::chrono_literals;

class CurlHttpTransportTest : public ::testing::Test {
protected:
    TestBackend backend;
    CurlHttpTransport transport;

    HttpRequest request(std::string method, std::string path,
                        std::optional<std::string> body = std::nullopt) {
        HttpRequest made;
        made.method = std::move(method);
        made.url = backend.baseURL() + path;
        made.body = std::move(body);
        return made;
    }
};

TEST_F(CurlHttpTransportTest, SendsTheRequestAsGivenAndReturnsEveryStatus) {
    backend.reply("/missing", {404, "nothing here", {{"Content-Type", "text/plain"}}, {}, false});
    backend.reply("/upload", {201, R"({"ok":true})", {}, {}, false});

    auto get = request("GET", "missing?x=1");
    get.headers = {{"Accept", "application/json"}};
    const auto notFound = transport.send(get);
    EXPECT_EQ(notFound.status, 404);
    EXPECT_EQ(notFound.body, "nothing here");

    auto post = request("POST", "upload", R"({"rows":[]})");
    post.headers = {{"Content-Type", "application/json"}};
    const auto created = transport.send(post);
    EXPECT_EQ(created.status, 201);
    EXPECT_EQ(created.body, R"({"ok":true})");

    const auto received = backend.requests();
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].method, "GET");
    EXPECT_EQ(received[0].query, "x=1");
    EXPECT_EQ(received[0].header("Accept"), "application/json");
    EXPECT_EQ(received[0].header("Content-Type"), std::nullopt);
    EXPECT_EQ(received[0].body, "");
    EXPECT_EQ(received[1].method, "POST");
    EXPECT_EQ(received[1].body, R"({"rows":[]})");
    EXPECT_EQ(received[1].header("Expect"), std::nullopt);
}

TEST_F(CurlHttpTransportTest, RefusesWhatCouldSmuggleSomethingInAndSendsNothing) {
    const std::string secret = "s3cret";
    std::vector<HttpRequest> refused;
    for (const char* address :
         {"file:///etc/passwd", "ftp://127.0.0.1/", "gopher://127.0.0.1/", "127.0.0.1/no-scheme"}) {
        HttpRequest made = request("GET", "");
        made.url = address;
        refused.push_back(made);
    }
    for (const std::string& value : {secret + "\r\nX-Injected: 1", secret + "\n", secret + '\0',
                                     secret + "\t", secret + "\x7f"}) {
        HttpRequest made = request("GET", "x");
        made.headers = {{"Authorization", "Token " + value}};
        refused.push_back(made);
    }
    for (const char* name : {"Bad Name", "Bad:Name", ""}) {
        HttpRequest made = request("GET", "x");
        made.headers = {{name, "value"}};
        refused.push_back(made);
    }
    refused.push_back(request("GET x HTTP/1.1\r\n", "x"));
    HttpRequest controlInAddress = request("GET", "x");
    controlInAddress.url += "\r\nX-Injected: 1";
    refused.push_back(controlInAddress);

    for (const auto& made : refused) {
        SCOPED_TRACE(made.url);
        try {
            transport.send(made);
            ADD_FAILURE() << "sent";
        } catch (const HttpTransportError& error) {
            EXPECT_EQ(std::string(error.what()).find(secret), std::string::npos) << error.what();
        }
    }
    EXPECT_TRUE(backend.requests().empty());
}

TEST_F(CurlHttpTransportTest, RedirectsKeepCredentialsOnlyWithinTheOrigin) {
    TestBackend elsewhere; // another port: another origin
    backend.reply("/same", {302, "", {{"Location", "/target"}}, {}, false});
    backend.reply("/away", {307, "", {{"Location", elsewhere.baseURL() + "target"}}, {}, false});
    backend.reply("/target", {200, "here", {}, {}, false});
    elsewhere.reply("/target", {200, "there", {}, {}, false});

    for (const char* path : {"same", "away"}) {
        auto made = request("GET", path);
        made.headers = {{"Authorization", "Token abc"}, {"Cookie", "a=b"}, {"Accept", "text/x"}};
        EXPECT_EQ(transport.send(made).status, 200);
    }

    const auto sameOrigin = backend.requests("/target");
    ASSERT_EQ(sameOrigin.size(), 1u);
    EXPECT_EQ(sameOrigin[0].header("Authorization"), "Token abc");
    const auto otherOrigin = elsewhere.requests("/target");
    ASSERT_EQ(otherOrigin.size(), 1u);
    EXPECT_EQ(otherOrigin[0].header("Authorization"), std::nullopt);
    EXPECT_EQ(otherOrigin[0].header("Cookie"), std::nullopt);
    EXPECT_EQ(otherOrigin[0].header("Accept"), "text/x");
}

TEST_F(CurlHttpTransportTest, RedirectsAfterAPostFollowTheUsualMethodRules) {
    backend.reply("/see-other", {303, "", {{"Location", "/landing"}}, {}, false});
    backend.reply("/temporary", {307, "", {{"Location", "/landing"}}, {}, false});
    backend.reply("/landing", {200, "landed", {}, {}, false});

    for (const char* path : {"see-other", "temporary"}) {
        auto made = request("POST", path, "{}");
        made.headers = {{"Content-Type", "application/json"}};
        EXPECT_EQ(transport.send(made).body, "landed");
    }
    const auto landed = backend.requests("/landing");
    ASSERT_EQ(landed.size(), 2u);
    EXPECT_EQ(landed[0].method, "GET");
    EXPECT_EQ(landed[0].body, "");
    EXPECT_EQ(landed[0].header("Content-Type"), std::nullopt);
    EXPECT_EQ(landed[1].method, "POST");
    EXPECT_EQ(landed[1].body, "{}");
}

TEST_F(CurlHttpTransportTest, RefusesRedirectsToOtherProtocolsAndEndlessRedirects) {
    backend.reply("/to-file", {302, "", {{"Location", "file:///etc/passwd"}}, {}, false});
    backend.reply("/loop", {302, "", {{"Location", "/loop"}}, {}, false});

    EXPECT_THROW(transport.send(request("GET", "to-file")), HttpTransportError);
    EXPECT_THROW(transport.send(request("GET", "loop")), HttpTransportError);
    EXPECT_EQ(backend.requests("/loop").size(),
              static_cast<std::size_t>(CurlHttpTransport::maximumRedirects + 1));
}

TEST_F(CurlHttpTransportTest, ARedirectNotFollowedIsTheResponseWithItsLocation) {
    const std::string callback = "larkvale-dev://auth/callback?code=c&state=s";
    backend.reply("/to-app", {302, "", {{"Location", callback}, {"X-Extra", " a b "}}, {}, false});
    backend.reply("/hop", {302, "", {{"Location", "/final"}, {"X-Hop", "1"}}, {}, false});
    backend.reply("/final", {200, "done", {{"X-Final", "yes"}}, {}, false});

    auto toApp = request("GET", "to-app");
    toApp.followRedirects = false;
    const auto redirect = transport.send(toApp);
    EXPECT_EQ(redirect.status, 302);
    EXPECT_EQ(redirect.header("location"), callback);
    EXPECT_EQ(redirect.header("X-Extra"), "a b");
    // Followed, the same redirect leaves HTTP and is refused.
    EXPECT_THROW(transport.send(request("GET", "to-app")), HttpTransportError);

    const auto followed = transport.send(request("GET", "hop"));
    EXPECT_EQ(followed.body, "done");
    EXPECT_EQ(followed.header("X-Final"), "yes");
    EXPECT_EQ(followed.header("X-Hop"), std::nullopt);
}

TEST_F(CurlHttpTransportTest, NoReplyIsATransportError) {
    backend.reply("/dropped", {200, "{}", {}, {}, true});
    backend.reply("/slow", {200, "{}", {}, 60s, false});

    EXPECT_THROW(transport.send(request("GET", "dropped")), HttpTransportError);
    auto slow = request("GET", "slow");
    slow.timeout = Seconds(0.2);
    EXPECT_THROW(transport.send(slow), HttpTransportError);

    HttpRequest closedPort = request("GET", "");
    closedPort.url = "http://127.0.0.1:1/";
    EXPECT_THROW(transport.send(closedPort), HttpTransportError);
}

TEST(CurlHttpTransportModule, AModuleThatCannotBeLoadedMakesEveryRequestATransportError) {
    TestBackend backend;
    backend.reply("/ping", {200, "pong", {}, {}, false});
    Support::TemporaryDirectory directory;
    HttpRequest request{"GET", backend.baseURL() + "ping", {}, std::nullopt};
    for (const auto& refused :
         Support::unloadableModules(directory, LARKVALE_OTHER_HTTP_MODULE,
                                    CurlHttpTransport::moduleEntry, "liblarkvale-curl.so")) {
        CurlHttpTransport transport(refused.module);
        // Again on the next request: a failed load leaves nothing half set up.
        for (int attempt = 0; attempt < 2; ++attempt) {
            try {
                transport.send(request);
                ADD_FAILURE() << refused.what << ": sent without its module";
            } catch (const HttpTransportError& error) {
                EXPECT_TRUE(Support::isRefusalOf(error.what(), "", refused))
                    << refused.what << ": " << error.what();
            }
        }
    }
    EXPECT_TRUE(backend.requests().empty());
    // The module the build made serves the same request.
    EXPECT_EQ(CurlHttpTransport().send(request).body, "pong");
}

TEST(HttpTransport, LoopbackHostsAreTheLocalMachineOnly) {
    for (const char* host : {"localhost", "LocalHost", "127.0.0.1", "127.255.0.9", "::1", "[::1]",
                             "[::ffff:127.0.0.1]"}) {
        EXPECT_TRUE(isLoopbackHost(host)) << host;
    }
    for (const char* host : {"", "example.com", "localhost.example.com", "128.0.0.1", "10.0.0.1",
                             "[::2]", "0.0.0.0", "localhost."}) {
        EXPECT_FALSE(isLoopbackHost(host)) << host;
    }
}

} // namespace
} // namespace larkvale
