#include "Algorithm/PurposeResolver.h"

#include "Core/Saturating.h"

#include <algorithm>

namespace larkvale::PurposeResolver {

namespace {

// Of `candidates` (in declared order), the heaviest; equal weights keep the earlier one.
Purpose heaviest(const std::vector<Purpose>& candidates, const PurposeWeights& weights) {
    Purpose best = candidates.front();
    for (Purpose candidate : candidates) {
        if (weights.weight(candidate) > weights.weight(best)) {
            best = candidate;
        }
    }
    return best;
}

Purpose leaderPurposeOrUnknown(const PurposeLeader& leader) {
    return leader.purpose().value_or(Purpose::unknown);
}

} // namespace

const PurposeWeights& unknownWeights() {
    static const PurposeWeights weights(PurposeEntry(PurposeEntry::Fields{}));
    return weights;
}

const std::map<Purpose, ModeFamily>& purposeFamilies() {
    static const std::map<Purpose, ModeFamily> families = {
        {Purpose::build, ModeFamily::producing},
        {Purpose::design, ModeFamily::producing},
        {Purpose::write, ModeFamily::producing},
        {Purpose::communicate, ModeFamily::producing},
        {Purpose::plan, ModeFamily::producing},
        {Purpose::analyze, ModeFamily::producing},
        {Purpose::research, ModeFamily::consuming},
        {Purpose::learn, ModeFamily::consuming},
        {Purpose::review, ModeFamily::consuming},
        {Purpose::browse, ModeFamily::consuming},
        {Purpose::entertainment, ModeFamily::consuming},
    };
    return families;
}

PurposeWeights combined(const PurposeWeights& host, const PurposeWeights& app) {
    const auto hostUnknown = host.weight(Purpose::unknown);
    const auto appUnknown = app.weight(Purpose::unknown);
    const auto hostFlex = saturatingAdd(hostUnknown, host.anyWeight());
    const auto appFlex = saturatingAdd(appUnknown, app.anyWeight());

    std::map<Purpose, std::int64_t> weights;
    weights[Purpose::unknown] =
        saturatingAdd(saturatingAdd(saturatingMultiply(hostUnknown, appUnknown),
                                    saturatingMultiply(hostUnknown, app.anyWeight())),
                      saturatingMultiply(appUnknown, host.anyWeight()));
    for (Purpose purpose : allCases<Purpose>()) {
        if (purpose == Purpose::unknown) {
            continue;
        }
        const auto hostWeight = host.weight(purpose);
        const auto appWeight = app.weight(purpose);
        weights[purpose] = saturatingAdd(saturatingAdd(saturatingMultiply(hostWeight, appWeight),
                                                       saturatingMultiply(hostWeight, appFlex)),
                                         saturatingMultiply(appWeight, hostFlex));
    }
    const auto anyWeight = saturatingMultiply(host.anyWeight(), app.anyWeight());

    const bool anyWeightLeft = std::any_of(weights.begin(), weights.end(),
                                           [](const auto& entry) { return entry.second > 0; });
    if (anyWeight <= 0 && !anyWeightLeft) {
        return PurposeWeights(app.weights(), app.anyWeight(), host.isMusic());
    }
    return PurposeWeights(weights, anyWeight, host.isMusic());
}

PurposeLeader leader(const PurposeWeights& weights) {
    const auto unknownWeight = weights.weight(Purpose::unknown);
    const auto candidates = possibleKnownPurposes(weights);
    if (!candidates.empty()) {
        const Purpose best = heaviest(candidates, weights);
        if (weights.weight(best) >= std::max(weights.anyWeight(), unknownWeight)) {
            return PurposeLeader::leading(best);
        }
    }
    if (weights.anyWeight() <= 0 || weights.anyWeight() < unknownWeight) {
        return PurposeLeader::unknown();
    }
    return PurposeLeader::any();
}

std::vector<Purpose> possibleKnownPurposes(const PurposeWeights& weights) {
    std::vector<Purpose> purposes;
    for (Purpose purpose : allCases<Purpose>()) {
        if (purpose != Purpose::unknown && weights.weight(purpose) > 0) {
            purposes.push_back(purpose);
        }
    }
    return purposes;
}

std::optional<Purpose> purpose(const PurposeWeights& weights, ModeFamily family,
                               const PurposeLeader& leader) {
    if (!leader.purpose()) {
        return std::nullopt;
    }
    std::vector<Purpose> producing;
    std::vector<Purpose> consuming;
    for (Purpose candidate : possibleKnownPurposes(weights)) {
        const auto found = purposeFamilies().find(candidate);
        if (found == purposeFamilies().end()) {
            continue;
        }
        (found->second == ModeFamily::producing ? producing : consuming).push_back(candidate);
    }
    if (producing.empty() || consuming.empty()) {
        return std::nullopt;
    }
    return heaviest(family == ModeFamily::producing ? producing : consuming, weights);
}

Purpose minutePurpose(Mode mode, const PurposeWeights& weights, const PurposeLeader& leader,
                      std::optional<Purpose> previousPurpose) {
    if (const auto modeFamily = family(mode)) {
        if (const auto byFamily = purpose(weights, *modeFamily, leader)) {
            return *byFamily;
        }
        return leaderPurposeOrUnknown(leader);
    }
    if (previousPurpose && (leader.isAny() || weights.weight(*previousPurpose) > 0)) {
        return *previousPurpose;
    }
    return leaderPurposeOrUnknown(leader);
}

} // namespace larkvale::PurposeResolver
