#pragma once

#include "Platform/BrowserOpener.h"

#include <string>

namespace larkvale {

/// Opens web addresses with the desktop's `xdg-open`, started directly (never through a
/// shell) with the address as its one argument. Only http and https addresses without
/// control characters are handed over, so nothing else can start a program of the
/// desktop's choosing or pass for an option.
class XdgBrowserOpener final : public BrowserOpener {
public:
    /// `program`: a name looked up on PATH or a path; tests point it at a stand-in.
    explicit XdgBrowserOpener(std::string program = "xdg-open");

    /// False when the address is refused or the program could not be started.
    bool open(const std::string& url) override;

private:
    std::string program_;
};

} // namespace larkvale
