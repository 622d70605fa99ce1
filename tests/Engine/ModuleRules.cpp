#include "Engine/ModuleRules.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <optional>
#include <regex>
#include <set>
#include <sstream>

namespace larkvale::architecture {

namespace {

namespace fs = std::filesystem;

/// A third-party library: the link names that bring it and the headers that need it.
struct Library {
    std::string_view name;
    std::string_view linkPrefix;
    bool (*ownsHeader)(std::string_view header);
};

bool isStandardThreadHeader(std::string_view header) {
    static constexpr auto names = std::to_array<std::string_view>(
        {"thread", "future", "condition_variable", "stop_token", "pthread.h"});
    return std::ranges::find(names, header) != names.end();
}

// A library missing here makes its links read as unknown, so the table stays complete.
constexpr auto libraries = std::to_array<Library>({
    {"Boost.JSON", "Boost::json", [](std::string_view h) { return h.starts_with("boost/json"); }},
    {"Boost.URL", "Boost::url", [](std::string_view h) { return h.starts_with("boost/url"); }},
    // Header-only Boost libraries; after the compiled ones, which claim their own headers.
    {"Boost", "Boost::headers", [](std::string_view h) { return h.starts_with("boost/"); }},
    {"date", "date::", [](std::string_view h) { return h.starts_with("date/"); }},
    {"ICU", "ICU::", [](std::string_view h) { return h.starts_with("unicode/"); }},
    {"OpenSSL", "OpenSSL::", [](std::string_view h) { return h.starts_with("openssl/"); }},
    {"GLib", "PkgConfig::Glib",
     [](std::string_view h) { return h == "glib.h" || h.starts_with("glib/"); }},
    {"libcurl", "CURL::", [](std::string_view h) { return h.starts_with("curl/"); }},
    {"libsecret", "PkgConfig::Libsecret",
     [](std::string_view h) { return h.starts_with("libsecret/"); }},
    {"libpulse", "PkgConfig::Libpulse", [](std::string_view h) { return h.starts_with("pulse/"); }},
    // The extensions' headers first, so the core library does not claim them.
    {"xcb extensions", "PkgConfig::XcbExtensions",
     [](std::string_view h) {
         return h == "xcb/xinput.h" || h == "xcb/xfixes.h" || h == "xcb/res.h" || h == "xcb/dpms.h";
     }},
    {"xcb", "PkgConfig::Xcb", [](std::string_view h) { return h.starts_with("xcb/"); }},
    // With the protocols' client code that wayland-scanner makes at build time.
    {"wayland-client", "PkgConfig::WaylandClient",
     [](std::string_view h) {
         return h == "wayland-client.h" || h.ends_with("-client-protocol.h");
     }},
    {"Qt", "Qt6::", [](std::string_view h) { return h.starts_with('Q'); }},
    {"threads", "Threads::Threads", isStandardThreadHeader},
});

const Library* libraryOfHeader(std::string_view header) {
    const auto found = std::ranges::find_if(
        libraries, [&](const Library& library) { return library.ownsHeader(header); });
    return found == libraries.end() ? nullptr : &*found;
}

const Library* libraryOfLink(std::string_view link) {
    const auto found = std::ranges::find_if(
        libraries, [&](const Library& library) { return link.starts_with(library.linkPrefix); });
    return found == libraries.end() ? nullptr : &*found;
}

std::vector<std::string> words(std::string_view text) {
    std::vector<std::string> result;
    std::istringstream stream{std::string(text)};
    for (std::string word; stream >> word;) {
        result.push_back(word);
    }
    return result;
}

bool isHeader(const SourceFile& file) {
    return file.name.ends_with(".h");
}

struct Include {
    std::string path;
    bool quoted;
};

std::vector<Include> includesOf(const SourceFile& file) {
    static const std::regex directive(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    std::vector<Include> result;
    std::istringstream stream(file.text);
    for (std::string line; std::getline(stream, line);) {
        std::smatch match;
        if (std::regex_search(line, match, directive)) {
            result.push_back({match[2].str(), match[1].str() == "\""});
        }
    }
    return result;
}

/// What one include needs linked: a module's name or a library's link prefix.
struct Need {
    std::string link;
    std::string description;
};

class ModuleCheck {
public:
    ModuleCheck(const Module& module, const std::vector<Module>& modules,
                const SourcesByModule& sources, std::vector<std::string>& violations)
        : module_(module), modules_(modules), sources_(sources), violations_(violations) {}

    void run() {
        const auto found = sources_.find(module_.name);
        if (found != sources_.end()) {
            for (const auto& file : found->second) {
                for (const auto& include : includesOf(file)) {
                    check(file, include);
                }
            }
        }
        checkLinks(module_.links, true);
        checkLinks(module_.privateLinks, false);
    }

private:
    void check(const SourceFile& file, const Include& include) {
        const std::string where =
            module_.name + ": " + file.name + " includes " +
            (include.quoted ? '"' + include.path + '"' : '<' + include.path + '>');
        std::optional<Need> need =
            include.quoted ? moduleNeed(include.path, where) : libraryNeed(include.path);
        if (!need) {
            return;
        }
        const bool headerUse = isHeader(file);
        (headerUse ? usedByHeaders_ : usedBySources_).insert(need->link);
        const bool isPublic = linksTo(module_.links, need->link);
        const bool isPrivate = linksTo(module_.privateLinks, need->link);
        if (!isPublic && !isPrivate) {
            violations_.push_back(where + ", but it does not link " + need->description);
        } else if (headerUse && !isPublic) {
            violations_.push_back(where + ", but links " + need->description +
                                  " privately: a public header needs a public link");
        }
    }

    std::optional<Need> moduleNeed(const std::string& path, const std::string& where) {
        const fs::path header(path);
        // A source's own moc output ("Name.moc"), which the build makes for Qt classes
        // declared in that source.
        if (header.extension() == ".moc" && !header.has_parent_path()) {
            return std::nullopt;
        }
        const std::string folder = header.parent_path().string();
        const auto owner = std::ranges::find_if(
            modules_, [&](const Module& module) { return module.folder == folder; });
        if (owner == modules_.end() || !hasHeader(*owner, header.filename().string())) {
            violations_.push_back(where + ", which is no module's header (a module includes "
                                          "another's headers by \"<folder>/<name>.h\")");
            return std::nullopt;
        }
        if (owner->name == module_.name) {
            return std::nullopt;
        }
        return Need{owner->name, owner->name};
    }

    static std::optional<Need> libraryNeed(const std::string& path) {
        const Library* library = libraryOfHeader(path);
        if (library == nullptr) {
            return std::nullopt; // the standard library or the system's C interfaces
        }
        return Need{std::string(library->linkPrefix), std::string(library->name)};
    }

    bool hasHeader(const Module& owner, const std::string& name) const {
        const auto found = sources_.find(owner.name);
        return found != sources_.end() &&
               std::ranges::any_of(found->second,
                                   [&](const SourceFile& file) { return file.name == name; });
    }

    // A module need is met by that module; a library need by any link of the library.
    static bool linksTo(const std::vector<std::string>& links, const std::string& need) {
        return std::ranges::any_of(links, [&](const std::string& link) {
            const Library* library = libraryOfLink(link);
            return library == nullptr ? link == need : library->linkPrefix == need;
        });
    }

    void checkLinks(const std::vector<std::string>& links, bool isPublic) {
        for (const auto& link : links) {
            const bool isModule = std::ranges::any_of(
                modules_, [&](const Module& module) { return module.name == link; });
            const Library* library = libraryOfLink(link);
            if (!isModule && library == nullptr) {
                violations_.push_back(module_.name + ": links " + link +
                                      ", which is neither a module nor a known library");
                continue;
            }
            const std::string need = isModule ? link : std::string(library->linkPrefix);
            if (!usedByHeaders_.contains(need) && !usedBySources_.contains(need)) {
                violations_.push_back(module_.name + ": links " + link +
                                      ", but none of its files includes it");
            } else if (isPublic && !usedByHeaders_.contains(need)) {
                violations_.push_back(module_.name + ": links " + link +
                                      " publicly, but only its sources include it");
            }
        }
    }

    const Module& module_;
    const std::vector<Module>& modules_;
    const SourcesByModule& sources_;
    std::vector<std::string>& violations_;
    std::set<std::string> usedByHeaders_;
    std::set<std::string> usedBySources_;
};

} // namespace

std::vector<Module> parseModuleMap(std::string_view text) {
    std::vector<Module> modules;
    std::istringstream stream{std::string(text)};
    for (std::string line; std::getline(stream, line);) {
        const auto colon = line.find(':');
        if (colon == std::string::npos) {
            continue;
        }
        const std::string key = line.substr(0, colon);
        const std::string value = line.substr(colon + 1);
        if (key == "module") {
            modules.push_back({});
            modules.back().name = words(value).at(0);
            continue;
        }
        if (modules.empty()) {
            continue;
        }
        Module& module = modules.back();
        if (key == "folder") {
            module.folder = words(value).at(0);
        } else if (key == "kind") {
            module.kind = words(value).at(0);
        } else if (key == "links") {
            module.links = words(value);
        } else if (key == "private") {
            module.privateLinks = words(value);
        } else if (key == "closure") {
            module.closure = words(value);
        }
    }
    return modules;
}

std::vector<SourceFile> readFolder(const fs::path& folder) {
    std::vector<SourceFile> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const auto extension = entry.path().extension();
        if (!entry.is_regular_file() || (extension != ".h" && extension != ".cpp")) {
            continue;
        }
        std::ifstream stream(entry.path());
        std::ostringstream text;
        text << stream.rdbuf();
        files.push_back({entry.path().filename().string(), text.str()});
    }
    std::ranges::sort(files, {}, &SourceFile::name);
    return files;
}

std::vector<std::string> includeViolations(const std::vector<Module>& modules,
                                           const SourcesByModule& sources) {
    std::vector<std::string> violations;
    for (const auto& module : modules) {
        ModuleCheck(module, modules, sources, violations).run();
    }
    return violations;
}

std::vector<std::string> closureViolations(const std::vector<Module>& modules) {
    std::vector<std::string> violations;
    const auto kindOf = [&](const std::string& name) -> std::string {
        const auto found = std::ranges::find(modules, name, &Module::name);
        return found == modules.end() ? "" : found->kind;
    };
    for (const auto& module : modules) {
        if (module.kind != "engine" && module.kind != "testing") {
            continue;
        }
        for (const auto& item : module.closure) {
            const std::string kind = kindOf(item);
            if (item.starts_with("Qt") || item.find("Qt6") != std::string::npos) {
                violations.push_back(module.name + ": has Qt in its link closure (" + item + ")");
            } else if (kind == "qt" || kind == "adapter") {
                violations.push_back(module.name + ": has the " + kind + " module " + item +
                                     " in its link closure");
            } else if (kind == "testing" && module.kind == "engine") {
                violations.push_back(module.name + ": links the test kit " + item);
            }
        }
    }
    return violations;
}

} // namespace larkvale::architecture
