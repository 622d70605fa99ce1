#pragma once

#include "Platform/ProcessTable.h"
#include "Platform/RunningApplications.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace larkvale {

/// Names processes as the applications the user recognises. Main thread only.
class ProcessNames {
public:
    static constexpr std::array<std::string_view, 2> safariBundleIdentifiers = {
        "com.apple.Safari", "com.apple.SafariTechnologyPreview"};
    /// The identifiers of the web engine's helper processes begin with this; their pages
    /// belong to the browser that runs them.
    static constexpr std::string_view webEngineHelperPrefix = "com.apple.WebKit.";
    /// Processes examined by the ancestor walk: the process itself and three ancestors.
    static constexpr int ancestorHops = 3;

    /// Both must outlive the names.
    ProcessNames(RunningApplications& applications, ProcessTable& processes);

    /// The application's own name, else its identifier, else "pid N".
    static std::string name(const RunningApplication& application);
    static std::string pidName(std::int32_t processIdentifier);

    /// The name of the first running Safari of either kind, when it has one.
    std::optional<std::string> runningSafariName();

    /// The application the user sees behind a process: the nearest regular application among
    /// the process and up to three ancestors; else the name of the nearest other application
    /// met on the way.
    std::optional<std::string> ancestorApplicationName(std::int32_t processIdentifier);

    /// The name of a running application that a holder named by identifier only (a desktop
    /// session's inhibitor list): the application whose desktop-entry id it is, written with
    /// or without ".desktop", in any case, or as the path of its program. Focus sessions give
    /// that application the same name. None when no running application has that id.
    std::optional<std::string> applicationName(std::string_view identifier);

private:
    RunningApplications& applications_;
    ProcessTable& processes_;
};

} // namespace larkvale
