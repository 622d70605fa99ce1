#pragma once

#include "Core/JSONCoding.h"
#include "Storage/JSONLines.h"
#include "Sync/RowBatch.h"

#include <concepts>
#include <cstdint>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

/// Cuts a log's unsynced tail into upload batches.
namespace larkvale::RowBatching {

/// The batches of `data` from `startOffset` on: each complete line decoded as a `Source`
/// row (in `context`) and turned into its wire row by `transform`, `batchSize` rows a batch, in
/// line order.
///
/// The byte counts of the batches add up to the bytes from `startOffset` through the last
/// line feed, so lines that do not decode are covered (and skipped for good) and a last line
/// still being written is neither sent nor covered. Every batch but the last holds exactly
/// `batchSize` rows; the last may hold none, when all its lines failed to decode, so that
/// the cursor can still move past them. No batches for an offset at or past the end or a
/// batch size below 1. Never throws a decoding error.
template <JSONCoding::Codable Source, std::invocable<Source&&> Transform>
auto batches(std::string_view data, std::uint64_t startOffset, std::int64_t batchSize,
             Transform&& transform, const JSONCoding::DecodingContext& context = {})
    -> std::vector<RowBatch<std::remove_cvref_t<std::invoke_result_t<Transform, Source&&>>>> {
    using Wire = std::remove_cvref_t<std::invoke_result_t<Transform, Source&&>>;
    std::vector<RowBatch<Wire>> result;
    if (startOffset >= data.size() || batchSize < 1) {
        return result;
    }
    const auto rowsPerBatch = static_cast<std::uint64_t>(batchSize);
    RowBatch<Wire> pending;
    for (std::size_t position = static_cast<std::size_t>(startOffset);;) {
        const std::size_t lineFeed = data.find('\n', position);
        if (lineFeed == std::string_view::npos) {
            break;
        }
        pending.byteCount += lineFeed - position + 1;
        if (auto row = JSONLines::decodeLine<Source>(data.substr(position, lineFeed - position),
                                                     context)) {
            pending.rows.push_back(transform(std::move(*row)));
        }
        position = lineFeed + 1;
        if (pending.rows.size() == rowsPerBatch) {
            result.push_back(std::move(pending));
            pending = {};
        }
    }
    if (pending.byteCount > 0) {
        result.push_back(std::move(pending));
    }
    return result;
}

} // namespace larkvale::RowBatching
