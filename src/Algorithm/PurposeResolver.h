#pragma once

#include "Algorithm/PurposeLeader.h"
#include "Algorithm/PurposeWeights.h"
#include "Core/Mode.h"
#include "Core/Purpose.h"

#include <map>
#include <optional>
#include <vector>

/// Decides what a minute was for from its purpose weights and what the user did.
namespace larkvale::PurposeResolver {

/// The weights of a minute with no known entry: {"unknown": 100}, no "any" weight.
const PurposeWeights& unknownWeights();

/// Producing and consuming purposes; "meet", "admin", "utility" and "unknown" have no family.
const std::map<Purpose, ModeFamily>& purposeFamilies();

/// The weights of a web page in a browser. A specific purpose of one side meets the same
/// purpose, the "any" share or the "unknown" share of the other; two different purposes
/// cancel. When nothing is left the application's weights stand. The music flag is the
/// host's. Products and sums saturate at the 64-bit limits, since overrides put no bound on
/// the percentages.
PurposeWeights combined(const PurposeWeights& host, const PurposeWeights& app);

/// The heaviest known purpose when it weighs at least as much as both the "any" and the
/// "unknown" weight (equal weights keep the purpose declared earlier); otherwise any() when
/// the "any" weight is positive and not below the unknown one, else unknown().
PurposeLeader leader(const PurposeWeights& weights);

/// The purposes other than "unknown" with a weight, in declared order.
std::vector<Purpose> possibleKnownPurposes(const PurposeWeights& weights);

/// When the leader is a specific purpose and the weights hold both producing and consuming
/// purposes: the heaviest purpose of `family` (equal weights keep the one declared earlier).
/// Otherwise none.
std::optional<Purpose> purpose(const PurposeWeights& weights, ModeFamily family,
                               const PurposeLeader& leader);

/// The purpose of a minute. An input mode picks by its family, else takes the leader. Any
/// other mode keeps the previous minute's purpose when the weights allow it (the leader is
/// any(), or that purpose has a weight), else takes the leader. A leader without a purpose
/// gives "unknown".
Purpose minutePurpose(Mode mode, const PurposeWeights& weights, const PurposeLeader& leader,
                      std::optional<Purpose> previousPurpose);

} // namespace larkvale::PurposeResolver
