#pragma once

namespace larkvale {

/// What a rewrite (or purge) of a log did, so that the caller acts on it instead of guessing.
/// `failed` comes first, so that a value made by default never claims success.
enum class RewriteOutcome {
    /// The log could not be rewritten and is as it was.
    failed,
    /// No row needed to change (or there is no log yet): the log is as it was.
    unchanged,
    /// The log now holds the transformed rows.
    rewritten,
};

} // namespace larkvale
