#pragma once

#include <array>
#include <string_view>

namespace larkvale::OAuthModule {

inline constexpr std::string_view name = "OAuth";

inline constexpr auto publicSurface = std::to_array<std::string_view>({
    "LarkvaleConnection(tokenURL, services) loads the access token from the credential store "
    "in the background, first moving a former token file there and removing the file once the "
    "store holds it; every store call runs in the background, in the order asked.",
    "LarkvaleConnection publishes isSignedIn and lastError and gives the read-only token "
    "that backend requests carry.",
    "LarkvaleConnection.signIn() opens the backend's sign-in page with a random state and the "
    "SHA-256 challenge of a random verifier, handleCallback(url) exchanges the code of the "
    "one callback matching the pending sign-in for the token, and signOut() forgets it.",
});

} // namespace larkvale::OAuthModule
