#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <span>
#include <utility>
#include <vector>

namespace larkvale {

/// Rows kept on one thread and handed to work on another without copying them there: full
/// blocks are frozen and shared, only the short open block is copied into a snapshot. Adding
/// a row never touches a frozen block, so a snapshot stays valid however the rows go on.
template <class Row> class SharedRows {
public:
    static constexpr std::size_t blockSize = 128;

    using Block = std::shared_ptr<const std::vector<Row>>;

    /// The rows at one moment, to read on any thread.
    class Snapshot {
    public:
        Snapshot() = default;
        Snapshot(std::vector<Block> blocks, std::vector<Row> open)
            : blocks_(std::move(blocks)), open_(std::move(open)) {}

        std::size_t size() const {
            std::size_t count = open_.size();
            for (const Block& block : blocks_) {
                count += block->size();
            }
            return count;
        }

        /// The rows after the first `held.size()`, appended to `held`: a holder of the first
        /// rows catches up by copying only what was added since.
        void appendNewerTo(std::vector<Row>& held) const { appendTo(held, held.size()); }

        /// The rows after the first `skip`, appended to `rows`.
        void appendTo(std::vector<Row>& rows, std::size_t skip = 0) const {
            for (const Block& block : blocks_) {
                appendAfter(*block, skip, rows);
            }
            appendAfter(open_, skip, rows);
        }

        /// Every row in the order added.
        std::vector<Row> rows() const {
            std::vector<Row> all;
            all.reserve(size());
            for (const Block& block : blocks_) {
                all.insert(all.end(), block->begin(), block->end());
            }
            all.insert(all.end(), open_.begin(), open_.end());
            return all;
        }

    private:
        static void appendAfter(const std::vector<Row>& rows, std::size_t& skip,
                                std::vector<Row>& held) {
            const std::size_t skipped = std::min(skip, rows.size());
            skip -= skipped;
            held.insert(held.end(), rows.begin() + static_cast<std::ptrdiff_t>(skipped),
                        rows.end());
        }

        std::vector<Block> blocks_;
        std::vector<Row> open_;
    };

    SharedRows() = default;
    explicit SharedRows(std::vector<Row> rows) { assign(std::move(rows)); }

    void push_back(Row row) {
        open_.push_back(std::move(row));
        if (open_.size() == blockSize) {
            blocks_.push_back(std::make_shared<const std::vector<Row>>(std::move(open_)));
            open_ = {};
        }
    }

    void assign(std::vector<Row> rows) {
        clear();
        for (std::size_t at = 0; at < rows.size(); at += blockSize) {
            const auto from = rows.begin() + static_cast<std::ptrdiff_t>(at);
            const auto to =
                rows.begin() + static_cast<std::ptrdiff_t>(std::min(at + blockSize, rows.size()));
            std::vector<Row> block(std::make_move_iterator(from), std::make_move_iterator(to));
            if (block.size() == blockSize) {
                blocks_.push_back(std::make_shared<const std::vector<Row>>(std::move(block)));
            } else {
                open_ = std::move(block);
            }
        }
    }

    void clear() {
        blocks_.clear();
        open_.clear();
    }

    std::size_t size() const { return blocks_.size() * blockSize + open_.size(); }
    Snapshot snapshot() const { return Snapshot(blocks_, open_); }
    std::vector<Row> rows() const { return snapshot().rows(); }

private:
    std::vector<Block> blocks_;
    std::vector<Row> open_;
};

} // namespace larkvale
