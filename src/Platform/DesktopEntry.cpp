#include "Platform/DesktopEntry.h"

#include "Platform/Files.h"
#include "Platform/Text.h"

#include <algorithm>
#include <set>
#include <system_error>
#include <utility>

namespace larkvale {

namespace {

constexpr std::string_view entryGroup = "[Desktop Entry]";

// The escapes of string values: \s \n \t \r \\. Others stay as they are.
std::string unescaped(std::string_view value) {
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '\\' || i + 1 == value.size()) {
            out += value[i];
            continue;
        }
        switch (value[++i]) {
        case 's':
            out += ' ';
            break;
        case 'n':
            out += '\n';
            break;
        case 't':
            out += '\t';
            break;
        case 'r':
            out += '\r';
            break;
        case '\\':
            out += '\\';
            break;
        default:
            out += '\\';
            out += value[i];
        }
    }
    return out;
}

bool isAssignment(std::string_view word) {
    const std::size_t equals = word.find('=');
    return equals != std::string_view::npos && equals > 0;
}

} // namespace

DesktopEntry DesktopEntry::parse(std::string_view text, std::string id,
                                 std::filesystem::path location,
                                 std::span<const std::string> localeSuffixes) {
    DesktopEntry entry{std::move(id), std::move(location)};
    std::optional<std::size_t> nameRank; // position of the best localized name so far
    bool inEntryGroup = false;
    for (const std::string_view rawLine : Text::nonEmptyLines(text)) {
        const std::string line = Text::trimmed(rawLine);
        if (line.empty() || line.starts_with('#')) {
            continue;
        }
        if (line.starts_with('[')) {
            inEntryGroup = line == entryGroup;
            continue;
        }
        const std::size_t equals = line.find('=');
        if (!inEntryGroup || equals == std::string::npos) {
            continue;
        }
        const std::string key = Text::trimmed(std::string_view(line).substr(0, equals));
        const std::string value =
            unescaped(Text::trimmed(std::string_view(line).substr(equals + 1)));
        if (key == "Type") {
            entry.isApplication = value == "Application";
        } else if (key == "Name") {
            entry.untranslatedName = value;
        } else if (key == "NoDisplay") {
            entry.noDisplay = value == "true";
        } else if (key == "Hidden") {
            entry.hidden = value == "true";
        } else if (key == "StartupWMClass") {
            entry.startupWMClass = value;
        } else if (key == "Icon") {
            entry.icon = value;
        } else if (key == "Exec") {
            entry.program = programName(value);
        } else if (key.starts_with("Name[") && key.ends_with(']')) {
            const auto found = std::ranges::find(localeSuffixes, key.substr(5, key.size() - 6));
            const auto rank = static_cast<std::size_t>(found - localeSuffixes.begin());
            if (rank < nameRank.value_or(localeSuffixes.size())) {
                entry.name = value;
                nameRank = rank;
            }
        }
    }
    if (!nameRank) {
        entry.name = entry.untranslatedName;
    }
    entry.name = Text::sanitizedUtf8(entry.name);
    entry.untranslatedName = Text::sanitizedUtf8(entry.untranslatedName);
    entry.program = Text::sanitizedUtf8(entry.program);
    entry.startupWMClass = Text::sanitizedUtf8(entry.startupWMClass);
    entry.icon = Text::sanitizedUtf8(entry.icon);
    return entry;
}

std::optional<DesktopEntry> DesktopEntry::read(const std::filesystem::path& file,
                                               std::span<const std::string> localeSuffixes) {
    const std::optional<std::string> text = Files::readAll(file);
    if (!text) {
        return std::nullopt;
    }
    return parse(*text, file.stem().string(), file, localeSuffixes);
}

std::vector<std::string> DesktopEntry::localeSuffixes(const Environment& environment) {
    std::string locale;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (const auto value = environment.find(name);
            value != environment.end() && !value->second.empty()) {
            locale = value->second;
            break;
        }
    }
    // lang_COUNTRY.ENCODING@MODIFIER; the encoding plays no part in the keys.
    std::string modifier;
    if (const std::size_t at = locale.find('@'); at != std::string::npos) {
        modifier = locale.substr(at);
        locale.resize(at);
    }
    locale = locale.substr(0, locale.find('.'));
    if (locale.empty() || locale == "C" || locale == "POSIX") {
        return {};
    }
    const std::string language = locale.substr(0, locale.find('_'));
    std::vector<std::string> suffixes;
    const auto add = [&](const std::string& suffix) {
        if (std::ranges::find(suffixes, suffix) == suffixes.end()) {
            suffixes.push_back(suffix);
        }
    };
    if (!modifier.empty()) {
        add(locale + modifier);
    }
    add(locale);
    if (!modifier.empty()) {
        add(language + modifier);
    }
    add(language);
    return suffixes;
}

std::vector<std::string> commandWords(std::string_view commandLine) {
    std::vector<std::string> words;
    std::optional<std::string> word;
    for (std::size_t i = 0; i < commandLine.size(); ++i) {
        const char c = commandLine[i];
        if (c == ' ' || c == '\t' || c == '\n') {
            if (word) {
                words.push_back(std::move(*word));
                word.reset();
            }
        } else if (c == '\'') {
            const std::size_t close = commandLine.find('\'', i + 1);
            const std::size_t stop = close == std::string_view::npos ? commandLine.size() : close;
            word = word.value_or("") + std::string(commandLine.substr(i + 1, stop - i - 1));
            i = stop;
        } else if (c == '"') {
            word = word.value_or("");
            for (++i; i < commandLine.size() && commandLine[i] != '"'; ++i) {
                if (commandLine[i] == '\\' && i + 1 < commandLine.size() &&
                    std::string_view("\"`$\\").find(commandLine[i + 1]) != std::string_view::npos) {
                    ++i;
                }
                *word += commandLine[i];
            }
        } else if (c == '\\' && i + 1 < commandLine.size()) {
            word = word.value_or("") + commandLine[++i];
        } else {
            word = word.value_or("") + c;
        }
    }
    if (word) {
        words.push_back(std::move(*word));
    }
    return words;
}

std::string programName(std::string_view commandLine) {
    const std::vector<std::string> words = commandWords(commandLine);
    std::size_t first = 0;
    if (first < words.size() && std::filesystem::path(words[first]).filename() == "env") {
        ++first;
        while (first < words.size() &&
               (isAssignment(words[first]) || words[first].starts_with('-'))) {
            ++first;
        }
    }
    return first < words.size() ? std::filesystem::path(words[first]).filename().string() : "";
}

bool DesktopEntry::isId(std::string_view id) {
    return !id.empty() && !id.starts_with('.') && id.find("..") == std::string_view::npos &&
           std::ranges::all_of(id, [](char c) {
               return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                      c == '.' || c == '_' || c == '-' || c == '+';
           });
}

std::optional<std::string> DesktopEntry::idOf(const std::filesystem::path& file) {
    constexpr std::string_view suffix = ".desktop";
    const std::string name = file.filename().string();
    if (!name.ends_with(suffix)) {
        return std::nullopt;
    }
    std::string id = name.substr(0, name.size() - suffix.size());
    if (!isId(id)) {
        return std::nullopt;
    }
    return id;
}

std::map<std::string, DesktopEntry, std::less<>>
DesktopEntry::applications(std::span<const std::filesystem::path> dataDirectories,
                           std::span<const std::string> localeSuffixes) {
    std::map<std::string, DesktopEntry, std::less<>> found;
    std::set<std::string, std::less<>> decided;
    for (const std::filesystem::path& directory : dataDirectories) {
        std::error_code error;
        std::vector<std::filesystem::path> files;
        for (const auto& file :
             std::filesystem::directory_iterator(directory / "applications", error)) {
            files.push_back(file.path());
        }
        std::ranges::sort(files);
        for (const std::filesystem::path& file : files) {
            const auto id = idOf(file);
            if (!id || decided.contains(*id)) {
                continue;
            }
            auto entry = read(file, localeSuffixes);
            if (!entry) {
                continue;
            }
            decided.insert(*id);
            if (entry->isApplication && !entry->hidden) {
                found.emplace(*id, std::move(*entry));
            }
        }
    }
    return found;
}

} // namespace larkvale
