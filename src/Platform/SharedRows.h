#pragma once

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

namespace larkvale {

/// Rows in frozen blocks that every holder shares: copying the rows copies only the pointers
/// to their blocks, and nobody changes a block once it is frozen, so any thread may read them.
/// Rows given as one list are one block.
template <class Row> class RowBlocks {
public:
    using Block = std::shared_ptr<const std::vector<Row>>;

    class Iterator {
    public:
        using iterator_concept = std::forward_iterator_tag;
        using iterator_category = std::forward_iterator_tag;
        using value_type = Row;
        using difference_type = std::ptrdiff_t;
        using pointer = const Row*;
        using reference = const Row&;

        Iterator() = default;

        const Row& operator*() const { return *row_; }
        const Row* operator->() const { return row_; }
        Iterator& operator++() {
            if (++row_ == blockEnd_) {
                enter(block_ + 1);
            }
            return *this;
        }
        Iterator operator++(int) {
            Iterator before = *this;
            ++*this;
            return before;
        }
        // A row's address tells it apart from every other row; the end is null.
        bool operator==(const Iterator& other) const { return row_ == other.row_; }

    private:
        friend class RowBlocks;

        Iterator(const Block* block, const Block* blocksEnd, std::size_t skip)
            : blocksEnd_(blocksEnd) {
            while (block != blocksEnd && skip >= (*block)->size()) {
                skip -= (*block)->size();
                ++block;
            }
            enter(block);
            if (row_) {
                row_ += skip;
            }
        }

        void enter(const Block* block) {
            block_ = block;
            if (block_ == blocksEnd_) {
                row_ = blockEnd_ = nullptr;
            } else {
                row_ = (*block_)->data();
                blockEnd_ = row_ + (*block_)->size();
            }
        }

        const Block* block_ = nullptr;
        const Block* blocksEnd_ = nullptr;
        const Row* row_ = nullptr;
        const Row* blockEnd_ = nullptr;
    };

    RowBlocks() = default;
    // Implicit: a list of rows read whole (a past day, a test's day) is one block, moved in.
    RowBlocks(std::vector<Row> rows) { // NOLINT(google-explicit-constructor)
        if (!rows.empty()) {
            size_ = rows.size();
            blocks_.push_back(std::make_shared<const std::vector<Row>>(std::move(rows)));
        }
    }
    RowBlocks(std::initializer_list<Row> rows) : RowBlocks(std::vector<Row>(rows)) {}
    explicit RowBlocks(std::vector<Block> blocks) : blocks_(std::move(blocks)) {
        std::erase_if(blocks_, [](const Block& block) { return !block || block->empty(); });
        for (const Block& block : blocks_) {
            size_ += block->size();
        }
    }

    /// Rows read in place while their owner keeps them as they are, for as long as the list
    /// is held: nothing is copied, and nothing keeps them alive.
    static RowBlocks borrowing(const std::vector<Row>& rows) {
        return RowBlocks(std::vector<Block>{Block(std::shared_ptr<const void>(), &rows)});
    }

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    Iterator begin() const { return from(0).begin(); }
    Iterator end() const { return {}; }

    /// The rows after the first `skip`, to go through once.
    struct Tail {
        Iterator first;
        Iterator begin() const { return first; }
        Iterator end() const { return {}; }
    };
    Tail from(std::size_t skip) const {
        return {Iterator(blocks_.data(), blocks_.data() + blocks_.size(), skip)};
    }

    /// The rows after the first `held.size()`, appended to `held`: a holder of the first
    /// rows catches up by copying only what was added since.
    void appendNewerTo(std::vector<Row>& held) const { appendTo(held, held.size()); }

    /// The rows after the first `skip`, appended to `rows`.
    void appendTo(std::vector<Row>& rows, std::size_t skip = 0) const {
        // Grown by at least doubling: a holder that catches up a few rows at a time would
        // otherwise move every row it holds at each catch-up.
        const std::size_t needed = rows.size() + size_ - std::min(skip, size_);
        if (needed > rows.capacity()) {
            rows.reserve(std::max(needed, 2 * rows.capacity()));
        }
        for (const Row& row : from(skip)) {
            rows.push_back(row);
        }
    }

    /// Every row in order, in one list of its own.
    std::vector<Row> rows() const {
        std::vector<Row> all;
        appendTo(all);
        return all;
    }

    friend bool operator==(const RowBlocks& a, const RowBlocks& b) {
        return a.size_ == b.size_ && std::equal(a.begin(), a.end(), b.begin());
    }

private:
    // None empty.
    std::vector<Block> blocks_;
    std::size_t size_ = 0;
};

/// Rows kept on one thread and handed to work on another without copying them there: full
/// blocks are frozen and shared, only the short open block is copied into a snapshot. Adding
/// a row never touches a frozen block, so a snapshot stays valid however the rows go on.
template <class Row> class SharedRows {
public:
    static constexpr std::size_t blockSize = 128;

    using Block = typename RowBlocks<Row>::Block;
    /// The rows at one moment, to read on any thread.
    using Snapshot = RowBlocks<Row>;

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

    Snapshot snapshot() const {
        std::vector<Block> blocks;
        blocks.reserve(blocks_.size() + 1);
        blocks.insert(blocks.end(), blocks_.begin(), blocks_.end());
        if (!open_.empty()) {
            blocks.push_back(std::make_shared<const std::vector<Row>>(open_));
        }
        return Snapshot(std::move(blocks));
    }

    std::vector<Row> rows() const { return snapshot().rows(); }

private:
    std::vector<Block> blocks_;
    std::vector<Row> open_;
};

} // namespace larkvale
