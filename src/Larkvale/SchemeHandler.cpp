#include "Larkvale/SchemeHandler.h"

#include "Platform/DesktopEntry.h"
#include "Platform/Files.h"
#include "Platform/Text.h"

#include <algorithm>
#include <vector>

namespace larkvale::SchemeHandler {

namespace {

bool isValidScheme(std::string_view scheme) {
    const auto isAlpha = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    if (scheme.empty() || !isAlpha(scheme.front())) {
        return false;
    }
    return std::all_of(scheme.begin(), scheme.end(), [&](char c) {
        return isAlpha(c) || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
    });
}

// One argument of an entry's command line: quoted when it holds a character the line
// reserves, then escaped once more as an entry value, with '%' kept from reading as a field
// code.
std::string execArgument(std::string_view argument) {
    static constexpr std::string_view reserved = " \t\"'\\><~|&;$*?#()`";
    std::string quoted;
    if (argument.find_first_of(reserved) == std::string_view::npos) {
        quoted = argument;
    } else {
        quoted = "\"";
        for (char c : argument) {
            if (c == '"' || c == '`' || c == '$' || c == '\\') {
                quoted += '\\';
            }
            quoted += c;
        }
        quoted += '"';
    }
    std::string value;
    for (char c : quoted) {
        if (c == '\\') {
            value += "\\\\";
        } else if (c == '%') {
            value += "%%";
        } else {
            value += c;
        }
    }
    return value;
}

constexpr std::string_view defaultsGroup = "[Default Applications]";

std::string handlerKey(std::string_view scheme) {
    return "x-scheme-handler/" + std::string(scheme);
}

std::vector<std::string_view> lines(std::string_view text) {
    std::vector<std::string_view> result;
    while (!text.empty()) {
        const auto end = text.find('\n');
        result.push_back(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    }
    return result;
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) {
        text.remove_suffix(1);
    }
    return text;
}

bool writeIfChanged(const std::filesystem::path& file, const std::string& text) {
    if (Files::readAll(file) == text) {
        return true;
    }
    if (!Files::createDirectories(file.parent_path())) {
        return false;
    }
    try {
        Files::writeAtomically(file, text, 0644);
        return true;
    } catch (const Files::FileError&) {
        return false;
    }
}

/// Where a "mimeapps.list" sets the default for a scheme: its lines, the default group's
/// first line and end, and the key's line in it.
struct DefaultsGroup {
    std::vector<std::string_view> all;
    std::optional<std::size_t> groupLine;
    std::size_t groupEnd = 0;
    std::optional<std::size_t> keyLine;

    DefaultsGroup(std::string_view mimeapps, std::string_view key)
        : all(lines(mimeapps)), groupEnd(all.size()) {
        for (std::size_t i = 0; i < all.size(); ++i) {
            const auto line = trimmed(all[i]);
            if (line.starts_with('[')) {
                if (groupLine && i > *groupLine) {
                    groupEnd = i;
                    break;
                }
                if (line == defaultsGroup) {
                    groupLine = i;
                }
                continue;
            }
            const auto equals = line.find('=');
            if (groupLine && equals != std::string_view::npos &&
                trimmed(line.substr(0, equals)) == key) {
                keyLine = i;
            }
        }
    }
};

// An entry this program wrote at launch for the scheme, as opposed to one of the user's own
// that happens to have its name.
bool isLaunchEntry(std::string_view text, std::string_view scheme) {
    return text.starts_with("[Desktop Entry]\nType=Application\n") &&
           text.find("\nNoDisplay=true\n") != std::string_view::npos &&
           text.find("\nMimeType=" + handlerKey(scheme) + ";\n") != std::string_view::npos;
}

// The installed entry takes over: the launch entry goes, and the default follows.
bool withdraw(const Launch& launch, const std::string& installedEntry) {
    const auto entry = launch.dataHome / "applications" / desktopFileName;
    bool done = true;
    if (const auto text = Files::readAll(entry); text && isLaunchEntry(*text, launch.scheme)) {
        std::error_code error;
        done = std::filesystem::remove(entry, error) && !error;
    }
    const auto mimeapps = launch.configHome / "mimeapps.list";
    const auto current = Files::readAll(mimeapps);
    if (current && defaultHandler(*current, launch.scheme) == desktopFileName) {
        done =
            writeIfChanged(mimeapps, withDefaultHandler(*current, launch.scheme, installedEntry)) &&
            done;
    }
    return done;
}

} // namespace

std::optional<std::string> desktopEntry(const std::filesystem::path& executable,
                                        std::string_view scheme, std::string_view name) {
    const auto& path = executable.native();
    if (!isValidScheme(scheme) || !executable.is_absolute() ||
        path.find_first_of("\n\r") != std::string::npos || !Text::isValidUtf8(path)) {
        return std::nullopt;
    }
    std::string entry = "[Desktop Entry]\nType=Application\n";
    std::string shownName(name);
    std::replace_if(
        shownName.begin(), shownName.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
    entry += "Name=" + shownName + "\n";
    entry += "Exec=" + execArgument(path) + " %u\n";
    entry += "Terminal=false\nNoDisplay=true\n";
    entry += "MimeType=" + handlerKey(scheme) + ";\n";
    return entry;
}

std::optional<std::string> installedEntryName(std::string_view identifier) {
    if (!DesktopEntry::isId(identifier)) {
        return std::nullopt;
    }
    return std::string(identifier) + ".desktop";
}

std::optional<std::string> defaultHandler(std::string_view mimeapps, std::string_view scheme) {
    const DefaultsGroup found(mimeapps, handlerKey(scheme));
    if (!found.keyLine) {
        return std::nullopt;
    }
    const auto line = found.all[*found.keyLine];
    // A default may list several entries; the first that exists wins.
    auto value = trimmed(line.substr(line.find('=') + 1));
    value = trimmed(value.substr(0, value.find(';')));
    return std::string(value);
}

std::string withDefaultHandler(std::string_view mimeapps, std::string_view scheme,
                               std::string_view entry) {
    const std::string key = handlerKey(scheme);
    const std::string wanted = key + "=" + std::string(entry);

    const DefaultsGroup found(mimeapps, key);
    const auto& all = found.all;
    const auto& groupLine = found.groupLine;
    const auto& keyLine = found.keyLine;
    const std::size_t groupEnd = found.groupEnd;
    if (keyLine && all[*keyLine] == wanted) {
        return std::string(mimeapps);
    }

    std::string result;
    const auto add = [&](std::string_view line) {
        result += line;
        result += '\n';
    };
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (keyLine && i == *keyLine) {
            add(wanted);
            continue;
        }
        if (!keyLine && groupLine && i == groupEnd) {
            add(wanted);
        }
        add(all[i]);
    }
    if (!keyLine && groupLine && groupEnd == all.size()) {
        add(wanted);
    }
    if (!groupLine) {
        if (!result.empty() && !trimmed(all.back()).empty()) {
            add("");
        }
        add(defaultsGroup);
        add(wanted);
    }
    return result;
}

bool install(const std::filesystem::path& dataHome, const std::filesystem::path& configHome,
             const std::filesystem::path& executable, std::string_view scheme,
             std::string_view name) {
    const auto entry = desktopEntry(executable, scheme, name);
    if (!entry) {
        return false;
    }
    if (!writeIfChanged(dataHome / "applications" / desktopFileName, *entry)) {
        return false;
    }
    const auto mimeapps = configHome / "mimeapps.list";
    return writeIfChanged(mimeapps,
                          withDefaultHandler(Files::readAll(mimeapps).value_or(""), scheme));
}

bool registerLaunch(const Launch& launch) {
    if (const auto installed = installedEntryName(launch.identifier)) {
        for (const auto& directory : launch.dataDirectories) {
            std::error_code error;
            if (std::filesystem::exists(directory / "applications" / *installed, error)) {
                return withdraw(launch, *installed);
            }
        }
    }
    return install(launch.dataHome, launch.configHome, launch.executable, launch.scheme,
                   launch.name);
}

} // namespace larkvale::SchemeHandler
