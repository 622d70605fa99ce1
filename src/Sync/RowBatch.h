#pragma once

#include <cstdint>
#include <vector>

namespace larkvale {

/// One upload batch cut from a log's unsynced tail: its wire rows, and how many bytes of
/// the tail it covers, every line that ended in it counted with its line feed, whether it
/// decoded or not. The byte count is what moves the upload cursor once the batch is sent.
template <class Row> struct RowBatch {
    /// In the order of their lines; at most the batch size, possibly none.
    std::vector<Row> rows;
    std::uint64_t byteCount = 0;

    bool operator==(const RowBatch&) const = default;
};

} // namespace larkvale
