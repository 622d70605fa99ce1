#pragma once

#include "Core/PurposeEntry.h"

#include <string>
#include <vector>

/// The rows of the built-in purpose table, as ordered groups of names that share one entry.
namespace larkvale::ShippedPurposeGroups {

struct Group {
    std::vector<std::string> names;
    PurposeEntry entry;
};

/// Application display names, 14 groups, 62 names.
const std::vector<Group>& apps();
/// Host names of two or more labels, 17 groups, 34 hosts.
const std::vector<Group>& hosts();

/// Entertainment, played by a music player.
const PurposeEntry& music();
/// Build 80, write 10, admin 10.
const PurposeEntry& developerTool();
/// Utility; the application only keeps the computer awake.
const PurposeEntry& keepAwake();
/// Entertainment 70, learn 30.
const PurposeEntry& videoSite();
/// Build 60, review 40.
const PurposeEntry& codeHost();

} // namespace larkvale::ShippedPurposeGroups
