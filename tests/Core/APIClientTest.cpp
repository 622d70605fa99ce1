#include "Core/APIClient.h"

#include "Core/APIClientError.h"
#include "Platform/CurlHttpTransport.h"
#include "Support/TestBackend.h"

#include <gtest/gtest.h>

namespace larkvale {
namespace {

// Throws what `call` throws as an APIClientError, or fails the test.
template <class Call> APIClientError clientError(Call&& call) {
    try {
        call();
    } catch (const APIClientError& error) {
        return error;
    }
    ADD_FAILURE() << "no APIClientError";
    return APIClientError::notAnHTTPResponse();
}

// Records requests without sending them, for addresses the loopback backend cannot be.
class RecordingTransport final : public HttpTransport {
public:
    HttpResponse send(const HttpRequest& request) override {
        sent.push_back(request);
        return reply;
    }
    std::vector<HttpRequest> sent;
    HttpResponse reply{200, "{}"};
};

class APIClientTest : public ::testing::Test {
protected:
    APIClientTest() { backend.replyToOtherPaths({}); }

    TestBackend backend;
    std::shared_ptr<HttpTransport> transport = std::make_shared<CurlHttpTransport>();

    APIClient client(std::string_view path = "") const {
        return APIClient(backend.baseURL() + std::string(path), transport);
    }
};

TEST_F(APIClientTest, PathsJoinTheBaseAddressWithOneSlashAtMost) {
    struct Case {
        const char* base;
        const char* path;
        const char* received;
    };
    const Case cases[] = {
        {"base", "api/report_error/", "/base/api/report_error/"},
        {"base/", "api/report_error/", "/base/api/report_error/"},
        {"base", "api/x", "/base/api/x"},
        {"base/", "api/x///", "/base/api/x/"},
        {"", "api/x/", "/api/x/"},
        {"Base", "/api//X", "/Base/api/X"},
        {"base", "api/a b?c", "/base/api/a%20b%3Fc"},
        {"base", "api/50%25", "/base/api/50%2525"},
    };
    for (const Case& c : cases) {
        client(c.base).get(c.path);
    }
    const auto received = backend.requests();
    ASSERT_EQ(received.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(received[i].path, cases[i].received) << cases[i].base << " + " << cases[i].path;
    }
}

TEST_F(APIClientTest, QueryItemsGoSortedByNameAndFullyEncoded) {
    client().get("api/x/", {{"b", "2"}, {"a", "1"}, {"c d", "1+1=2&3"}, {"e+f", "x"}});
    ASSERT_EQ(backend.requests().size(), 1u);
    EXPECT_EQ(backend.requests()[0].query, "a=1&b=2&c%20d=1%2B1%3D2%263&e%2Bf=x");
}

TEST_F(APIClientTest, HeadersAreTheJsonOnesAndTheTokenWhenSet) {
    auto withToken = client();
    withToken.setToken("abc123");
    auto withEmptyToken = client();
    withEmptyToken.setToken("");

    client().get("api/plain/");
    withToken.post("api/token/", R"({"a":1})");
    withEmptyToken.get("api/empty/");

    const auto received = backend.requests();
    ASSERT_EQ(received.size(), 3u);
    for (const auto& request : received) {
        EXPECT_EQ(request.header("Accept"), "application/json") << request.path;
    }
    EXPECT_EQ(received[0].method, "GET");
    EXPECT_EQ(received[0].header("Authorization"), std::nullopt);
    EXPECT_EQ(received[0].header("Content-Type"), std::nullopt);
    EXPECT_EQ(received[0].body, "");
    EXPECT_EQ(received[1].method, "POST");
    EXPECT_EQ(received[1].header("Authorization"), "Token abc123");
    EXPECT_EQ(received[1].header("Content-Type"), "application/json");
    EXPECT_EQ(received[1].body, R"({"a":1})");
    // Sent as "Token " with its blank; HTTP servers drop blanks at the end of a value.
    EXPECT_EQ(received[2].header("Authorization"), "Token");
}

TEST_F(APIClientTest, OnlyA2xxStatusIsSuccess) {
    backend.reply("/api/missing/", {404, "not found", {{"Content-Type", "text/plain"}}, {}, false});
    backend.reply("/api/broken/", {500, "\xff\xfe", {}, {}, false});
    backend.reply("/api/empty/", {204, "", {}, {}, false});
    backend.reply("/api/moved/", {304, "", {}, {}, false});

    const auto notFound = clientError([&] { client().get("api/missing/"); });
    EXPECT_EQ(notFound.kind(), APIClientError::Kind::httpError);
    EXPECT_STREQ(notFound.what(), "HTTP 404: not found");
    EXPECT_EQ(notFound.statusCode(), 404);
    EXPECT_EQ(notFound.body(), "not found");

    const auto notUtf8 = clientError([&] { client().post("api/broken/", "{}"); });
    EXPECT_STREQ(notUtf8.what(), "HTTP 500: ");
    EXPECT_EQ(notUtf8.body(), "");

    EXPECT_EQ(client().post("api/empty/", "{}"), "");
    EXPECT_EQ(clientError([&] { client().get("api/moved/"); }).statusCode(), 304);

    // The edges of the ranges; statuses the loopback server will not send.
    auto recording = std::make_shared<RecordingTransport>();
    const APIClient edges("https://api.example.com/", recording);
    for (const int status : {200, 299}) {
        recording->reply = {status, "ok"};
        EXPECT_EQ(edges.get("x"), "ok") << status;
    }
    using enum APIClientError::Kind;
    const std::pair<int, APIClientError::Kind> failures[] = {{199, httpError},
                                                             {300, httpError},
                                                             {999, httpError},
                                                             {99, notAnHTTPResponse},
                                                             {1000, notAnHTTPResponse}};
    for (const auto& [status, kind] : failures) {
        recording->reply = {status, ""};
        EXPECT_EQ(clientError([&] { edges.get("x"); }).kind(), kind) << status;
    }
}

TEST_F(APIClientTest, NoReplyIsATransportErrorAndNoStatusIsNotAnHTTPResponse) {
    backend.reply("/api/dropped/", {200, "{}", {}, {}, true});
    EXPECT_THROW(client().get("api/dropped/"), HttpTransportError);

    auto recording = std::make_shared<RecordingTransport>();
    recording->reply = {0, ""};
    const APIClient client("https://api.example.com/", recording);
    EXPECT_EQ(clientError([&] { client.get("x"); }).kind(),
              APIClientError::Kind::notAnHTTPResponse);
    EXPECT_EQ(recording->sent.at(0).timeout, Seconds(60));
    // Without query items the base address's own query stays as it is.
    const APIClient withQuery("https://api.example.com/base?k=v", recording);
    EXPECT_EQ(withQuery.url("x"), "https://api.example.com/base/x?k=v");
}

TEST_F(APIClientTest, EnvironmentNamesTheBackendUnlessEmpty) {
    const auto configured = backend.baseURL() + "configured";
    const auto fromVariable = APIClient::fromEnvironment(
        {{"BACKEND_URL", "HTTP://127.0.0.1:" + std::to_string(backend.port()) + "/Variable"}},
        configured, transport);
    // Kept as written: the checks ignore case, the address does not change.
    EXPECT_EQ(fromVariable.baseURL().buffer(),
              "HTTP://127.0.0.1:" + std::to_string(backend.port()) + "/Variable");
    fromVariable.get("api/x/");
    APIClient::fromEnvironment({{"BACKEND_URL", ""}}, configured, transport).get("api/x/");
    APIClient::fromEnvironment({}, configured, transport).get("api/x/");

    const auto received = backend.requests();
    ASSERT_EQ(received.size(), 3u);
    EXPECT_EQ(received[0].path, "/Variable/api/x/");
    EXPECT_EQ(received[1].path, "/configured/api/x/");
    EXPECT_EQ(received[2].path, "/configured/api/x/");
}

TEST_F(APIClientTest, OnlyHttpAddressesWithAHostAreBackends) {
    for (const char* address :
         {"localhost", "file:///tmp/backend", "ftp://example.com/", "javascript:alert(1)",
          "http://", "http:///path", "https//x.com", "http://exa mple.com/"}) {
        const auto error = clientError([&] {
            APIClient::fromEnvironment({{"BACKEND_URL", address}}, backend.baseURL(), transport);
        });
        EXPECT_EQ(error.kind(), APIClientError::Kind::invalidURL) << address;
        EXPECT_EQ(error.what(), "Invalid backend URL: " + std::string(address));
        EXPECT_EQ(error.invalidText(), address);
    }
    // A bad configured address is reported as such when the environment names none.
    EXPECT_STREQ(
        clientError([&] { APIClient::fromEnvironment({}, "localhost", transport); }).what(),
        "Invalid backend URL: localhost");
    EXPECT_TRUE(backend.requests().empty());
}

TEST_F(APIClientTest, ATokenTravelsOnlyEncryptedOrWithinThisMachine) {
    const std::string token = "t0ken-value";
    auto recording = std::make_shared<RecordingTransport>();
    for (const char* allowed :
         {"https://api.example.com/", "HTTPS://api.example.com/", "http://localhost:8002/",
          "http://127.0.0.9/", "http://[::1]:8002/"}) {
        APIClient client(allowed, recording);
        client.setToken(token);
        EXPECT_NO_THROW(client.get("api/x/")) << allowed;
    }
    EXPECT_EQ(recording->sent.size(), 5u);

    for (const char* refused :
         {"http://api.example.com/", "http://10.0.0.1/", "http://localhost.example.com/"}) {
        APIClient client(refused, recording);
        client.setToken(token);
        const auto error = clientError([&] { client.post("api/x/", "{}"); });
        EXPECT_EQ(error.kind(), APIClientError::Kind::refusedRequest) << refused;
        EXPECT_EQ(std::string(error.what()).find(token), std::string::npos) << error.what();
        // Without a token the same address is fine.
        client.setToken(std::nullopt);
        EXPECT_NO_THROW(client.post("api/x/", "{}"));
    }
    EXPECT_EQ(recording->sent.size(), 8u);

    for (const std::string& unsafe : {token + "\r\nX-Admin: 1", token + '\0', token + "\n"}) {
        auto client = this->client();
        client.setToken(unsafe);
        const auto error = clientError([&] { client.get("api/x/"); });
        EXPECT_EQ(error.kind(), APIClientError::Kind::refusedRequest);
        EXPECT_EQ(std::string(error.what()).find(token), std::string::npos) << error.what();
    }
    EXPECT_TRUE(backend.requests().empty());
}

TEST(APIClientCopy, ACopysTokenIsItsOwn) {
    const APIClient original("https://api.example.com/", std::make_shared<RecordingTransport>());
    auto copy = original;
    copy.setToken("mine");
    EXPECT_EQ(original.token(), std::nullopt);
    EXPECT_EQ(copy.token(), "mine");
}

} // namespace
} // namespace larkvale
