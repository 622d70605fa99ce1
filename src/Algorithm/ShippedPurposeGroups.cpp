#include "Algorithm/ShippedPurposeGroups.h"

namespace larkvale::ShippedPurposeGroups {

namespace {

PurposeEntry only(Purpose purpose) {
    return PurposeEntry::only(purpose, false);
}

} // namespace

const PurposeEntry& music() {
    static const PurposeEntry entry = PurposeEntry::only(Purpose::entertainment, true);
    return entry;
}

const PurposeEntry& developerTool() {
    static const PurposeEntry entry(
        {.percentages = {{Purpose::build, 80}, {Purpose::write, 10}, {Purpose::admin, 10}}});
    return entry;
}

const PurposeEntry& keepAwake() {
    static const PurposeEntry entry(
        {.percentages = {{Purpose::utility, 100}}, .isKeepAwake = true});
    return entry;
}

const PurposeEntry& videoSite() {
    static const PurposeEntry entry(
        {.percentages = {{Purpose::entertainment, 70}, {Purpose::learn, 30}}});
    return entry;
}

const PurposeEntry& codeHost() {
    static const PurposeEntry entry({.percentages = {{Purpose::build, 60}, {Purpose::review, 40}}});
    return entry;
}

const std::vector<Group>& apps() {
    static const std::vector<Group> groups = {
        {{"Spotify", "Music", "Podcasts", "TIDAL"}, music()},
        {{"Google Chrome", "Safari", "Firefox", "Arc", "Brave Browser", "Microsoft Edge"},
         PurposeEntry::any()},
        {{"Terminal", "iTerm2", "Ghostty", "Warp", "Xcode", "Visual Studio Code", "Code", "Cursor",
          "Zed", "Sublime Text"},
         developerTool()},
        {{"Figma", "Sketch", "Keynote", "Microsoft PowerPoint", "PowerPoint"},
         only(Purpose::design)},
        {{"Slack", "Messages", "Mail", "Discord", "WhatsApp"}, only(Purpose::communicate)},
        // The meeting client's display name is its web domain.
        {{"zoom.us", "Google Meet", "FaceTime", "Microsoft Teams"}, only(Purpose::meet)},
        {{"Notion", "Linear", "Jira", "Calendar", "Things", "Reminders", "Todoist"},
         only(Purpose::plan)},
        {{"Raycast", "Alfred", "Spotlight"}, PurposeEntry::any()},
        {{"Finder", "System Settings", "Preview", "Activity Monitor"}, only(Purpose::utility)},
        {{"Larkvale", "QuickBooks"}, only(Purpose::admin)},
        {{"Pages", "Microsoft Word"}, only(Purpose::write)},
        {{"Numbers", "Microsoft Excel", "Excel"}, only(Purpose::analyze)},
        {{"caffeinate", "Amphetamine", "KeepingYouAwake", "Lungo", "Jiggler"}, keepAwake()},
        {{"Factorio", "Steam"}, only(Purpose::entertainment)},
    };
    return groups;
}

const std::vector<Group>& hosts() {
    // Subdomain rows beat their parent's row, so music.youtube.com plays music while the
    // rest of youtube.com is a video site, and only the listed office-suite subdomains match.
    static const std::vector<Group> groups = {
        {{"youtube.com"}, videoSite()},
        {{"open.spotify.com", "music.youtube.com", "soundcloud.com"}, music()},
        {{"github.com", "gitlab.com"}, codeHost()},
        {{"docs.google.com"}, only(Purpose::write)},
        {{"sheets.google.com"}, only(Purpose::analyze)},
        {{"slides.google.com"}, only(Purpose::design)},
        {{"mail.google.com"}, only(Purpose::communicate)},
        {{"calendar.google.com"}, only(Purpose::plan)},
        {{"meet.google.com", "zoom.us"}, only(Purpose::meet)},
        {{"notion.so", "linear.app", "atlassian.net"}, only(Purpose::plan)},
        {{"figma.com"}, only(Purpose::design)},
        {{"stackoverflow.com", "developer.apple.com", "wikipedia.org", "developer.mozilla.org"},
         only(Purpose::research)},
        {{"coursera.org", "udemy.com", "khanacademy.org", "edx.org"}, only(Purpose::learn)},
        {{"twitter.com", "x.com", "reddit.com", "news.ycombinator.com", "facebook.com",
          "instagram.com"},
         only(Purpose::browse)},
        {{"netflix.com"}, only(Purpose::entertainment)},
        {{"slack.com"}, only(Purpose::communicate)},
        {{"app.larkvale.com"}, only(Purpose::admin)},
    };
    return groups;
}

} // namespace larkvale::ShippedPurposeGroups
