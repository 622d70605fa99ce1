#pragma once

#include "Core/ErrorReporter.h"
#include "Platform/Json.h"
#include "Support/TemporaryDirectory.h"

#include <fstream>
#include <string>
#include <vector>

namespace larkvale {

/// A real error reporter without a backend: every report it files lands in its pending
/// file, where a test reads the names back.
class ReportLog {
public:
    ReportLog() : reporter_(setup(directory_)) { reporter_.start(); }

    ErrorReporter& reporter() { return reporter_; }

    /// The names ("<context>: <message>") of the reports filed so far.
    std::vector<std::string> names() {
        reporter_.waitUntilIdle();
        std::vector<std::string> names;
        std::ifstream file(reporter_.pendingFile());
        for (std::string line; std::getline(file, line);) {
            names.push_back(Json::requiredString(Json::object(Json::parse(line)), "name"));
        }
        return names;
    }

    /// The stack trace of the report named `name`, whose first part is the detail.
    std::string stackTraceOf(const std::string& name) {
        reporter_.waitUntilIdle();
        std::ifstream file(reporter_.pendingFile());
        for (std::string line; std::getline(file, line);) {
            const auto report = Json::object(Json::parse(line));
            if (Json::requiredString(report, "name") == name) {
                return Json::requiredString(report, "stack_trace");
            }
        }
        return {};
    }

private:
    static ErrorReporter::Setup setup(const Support::TemporaryDirectory& directory) {
        // No backend address: a send fails at once and the report is kept in the file.
        return {directory.path(), {}, "", nullptr, "1.0", "Test OS"};
    }

    Support::TemporaryDirectory directory_;
    ErrorReporter reporter_;
};

} // namespace larkvale
