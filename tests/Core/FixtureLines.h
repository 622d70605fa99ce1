#pragma once

#include "Core/JSONCoding.h"
#include "Platform/Date.h"
#include "Platform/Files.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <vector>

namespace larkvale::testing {

/// The device the fixture samples and minutes were recorded on.
inline const std::string fixtureDeviceId = "5D2C1F0E-8A7B-4C3D-9E2F-1A0B9C8D7E6F";
/// The instant the fixture event and settings carry: 2024-06-01T12:05:12Z.
inline const Date fixtureDate = dateFromUnixSeconds(1717243512);

inline std::string fixture(std::string_view name) {
    const auto text = Files::readAll(std::filesystem::path(LARKVALE_TEST_FIXTURES) / name);
    EXPECT_TRUE(text.has_value()) << "missing fixture " << name;
    return text.value_or("");
}

/// The records as log lines, each ending in a newline.
template <JSONCoding::Codable R> std::string jsonLines(const std::vector<R>& records) {
    std::string lines;
    for (const auto& record : records) {
        lines += JSONCoding::encode(record);
        lines += '\n';
    }
    return lines;
}

template <JSONCoding::Codable R> std::vector<R> decodeLines(std::string_view lines) {
    std::vector<R> records;
    while (!lines.empty()) {
        const auto end = lines.find('\n');
        const auto line = lines.substr(0, end);
        if (!line.empty()) {
            records.push_back(JSONCoding::decode<R>(line));
        }
        lines.remove_prefix(end == std::string_view::npos ? lines.size() : end + 1);
    }
    return records;
}

} // namespace larkvale::testing
