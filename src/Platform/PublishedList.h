#pragma once

#include "Platform/Signal.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <concepts>
#include <cstddef>
#include <iterator>
#include <memory>
#include <span>
#include <utility>
#include <vector>

namespace larkvale {

/// How a published list differs from the rows published before, so that a list view inserts
/// or updates rows instead of rebuilding itself.
struct ListChange {
    enum class Kind {
        /// Anything else: read all rows again.
        reset,
        /// `count` rows added at the end, from index `first`.
        appended,
        /// The row at index `first` is another one; all others are as they were.
        replaced,
        /// Published again with the same rows.
        unchanged,
        /// The rows `edits` inserts, removes and replaces; all others are as they were.
        edited,
    };

    /// `count` rows inserted, removed or replaced at index `at` of the list as the edits
    /// before this one left it. Edits go from the top down: each starts at or after where the
    /// one before it ended, so a list takes them all in one pass.
    struct Edit {
        enum class Kind { inserted, removed, replaced };
        Kind kind = Kind::replaced;
        std::size_t at = 0;
        std::size_t count = 1;

        bool operator==(const Edit&) const = default;
    };

    Kind kind = Kind::reset;
    std::size_t first = 0;
    std::size_t count = 0;
    std::vector<Edit> edits;

    static ListChange reset() { return {Kind::reset, 0, 0, {}}; }
    static ListChange appended(std::size_t first, std::size_t count) {
        return {Kind::appended, first, count, {}};
    }
    static ListChange replaced(std::size_t index) { return {Kind::replaced, index, 1, {}}; }
    static ListChange unchanged() { return {Kind::unchanged, 0, 0, {}}; }
    /// Edits in their order; none is unchanged.
    static ListChange edited(std::vector<Edit> edits) {
        if (edits.empty()) {
            return unchanged();
        }
        return {Kind::edited, 0, 0, std::move(edits)};
    }

    /// The edits that turn the rows before into the rows now; none for a reset.
    std::vector<Edit> steps() const {
        switch (kind) {
        case Kind::appended:
            return {{Edit::Kind::inserted, first, count}};
        case Kind::replaced:
            return {{Edit::Kind::replaced, first, 1}};
        case Kind::edited:
            return edits;
        case Kind::reset:
        case Kind::unchanged:
            break;
        }
        return {};
    }

    /// What turns `before` into `after`.
    template <std::equality_comparable Row>
    static ListChange between(const std::vector<Row>& before, const std::vector<Row>& after) {
        return between(before, 0, std::span<const Row>(after));
    }

    /// What turns `before` into its first `first` rows followed by `tail`.
    template <std::equality_comparable Row>
    static ListChange between(const std::vector<Row>& before, std::size_t first,
                              std::span<const Row> tail) {
        assert(first <= before.size());
        const std::size_t afterSize = first + tail.size();
        const auto after = [&](std::size_t index) -> const Row& { return tail[index - first]; };
        std::size_t same = first;
        while (same < before.size() && same < afterSize && before[same] == after(same)) {
            ++same;
        }
        if (same == before.size()) {
            return same == afterSize ? unchanged() : appended(same, afterSize - same);
        }
        if (before.size() == afterSize &&
            std::equal(before.begin() + static_cast<std::ptrdiff_t>(same) + 1, before.end(),
                       tail.begin() + static_cast<std::ptrdiff_t>(same - first) + 1)) {
            return replaced(same);
        }
        return reset();
    }

    bool operator==(const ListChange&) const = default;
};

/// Applies `edits` (a ListChange's steps) to `items`, a list kept beside the published rows,
/// in one pass: `make(index)` gives the item for a row inserted at `index` of the result,
/// `replace(item, index)` brings a kept item up to date with the row now at `index`, and
/// `drop(item)` lets a removed item go.
template <class Item, class Make, class Replace, class Drop>
void applyListEdits(std::vector<Item>& items, const std::vector<ListChange::Edit>& edits, Make make,
                    Replace replace, Drop drop) {
    std::vector<Item> result;
    result.reserve(items.size());
    std::size_t from = 0;
    const auto keepUpTo = [&](std::size_t at) {
        while (result.size() < at && from < items.size()) {
            result.push_back(std::move(items[from++]));
        }
    };
    for (const ListChange::Edit& edit : edits) {
        keepUpTo(edit.at);
        for (std::size_t i = 0; i < edit.count; ++i) {
            switch (edit.kind) {
            case ListChange::Edit::Kind::inserted:
                result.push_back(make(edit.at + i));
                break;
            case ListChange::Edit::Kind::removed:
                if (from < items.size()) {
                    drop(std::move(items[from++]));
                }
                break;
            case ListChange::Edit::Kind::replaced:
                if (from < items.size()) {
                    result.push_back(std::move(items[from++]));
                    replace(result.back(), edit.at + i);
                }
                break;
            }
        }
    }
    while (from < items.size()) {
        result.push_back(std::move(items[from++]));
    }
    items = std::move(result);
}

/// What a list's change signal delivers: the rows now and how they differ from before.
template <class Row> struct ListUpdate {
    const std::vector<Row>& rows;
    ListChange change;
};

/// What observers see of a model's list: its rows, a snapshot that stays as it is, and a
/// change signal that says what changed. Only the owner changes it, through the ListPublisher
/// it keeps and hands out as this.
///
/// The rows are shared with snapshots until the next change, which copies them only while a
/// snapshot is still held: appending a row to a list nobody holds copies nothing. Slots must
/// not change the list they are told about.
template <class Row> class PublishedList {
public:
    using Rows = std::vector<Row>;

    PublishedList(const PublishedList&) = delete;
    PublishedList& operator=(const PublishedList&) = delete;

    /// The rows now, until the owner's next change.
    const Rows& value() const { return *rows_; }
    /// The rows now, unchanged for as long as it is held, on any thread.
    std::shared_ptr<const Rows> snapshot() const { return rows_; }

    /// Emitted by every change, after it is made.
    Signal<const ListUpdate<Row>&> changed;

protected:
    PublishedList() = default;
    ~PublishedList() = default;

    void append(Row row) {
        writable().push_back(std::move(row));
        publish(ListChange::appended(rows_->size() - 1, 1));
    }

    /// Appends a row and drops the oldest rows beyond `limit`, as one change: appended while
    /// nothing is dropped, reset once rows leave the front.
    void appendKeepingLast(Row row, std::size_t limit) {
        Rows& rows = writable();
        rows.push_back(std::move(row));
        if (rows.size() <= limit) {
            publish(ListChange::appended(rows.size() - 1, 1));
            return;
        }
        rows.erase(rows.begin(), rows.end() - static_cast<std::ptrdiff_t>(limit));
        publish(ListChange::reset());
    }

    void replace(std::size_t index, Row row) {
        assert(index < rows_->size());
        writable()[index] = std::move(row);
        publish(ListChange::replaced(index));
    }

    /// Takes all rows anew; the change is what differs from the rows before.
    void assign(Rows rows) requires std::equality_comparable<Row> {
        const ListChange change = ListChange::between(*rows_, rows);
        replaceAll(std::move(rows));
        publish(change);
    }

    /// Takes the rows from `first` on anew, the rows before it staying as they are: the change
    /// is what assign() would find, but only the new rows are compared.
    void assignFrom(std::size_t first, Rows tail) requires std::equality_comparable<Row> {
        const ListChange change = ListChange::between(*rows_, first, std::span<const Row>(tail));
        if (change.kind != ListChange::Kind::unchanged) {
            const auto kept = rows_->begin() + static_cast<std::ptrdiff_t>(first);
            if (isShared()) {
                // A snapshot holds the rows: only those that stay are copied.
                auto rows = std::make_shared<Rows>();
                rows->reserve(first + tail.size());
                rows->insert(rows->end(), rows_->begin(), kept);
                rows_ = std::move(rows);
            } else {
                rows_->erase(kept, rows_->end());
            }
            rows_->insert(rows_->end(), std::make_move_iterator(tail.begin()),
                          std::make_move_iterator(tail.end()));
        }
        publish(change);
    }

    /// Changes the rows where they are (copying them first only while a snapshot is held);
    /// `edit` returns what it changed.
    template <class Edit> void edit(Edit&& edit) {
        const ListChange change = std::forward<Edit>(edit)(writable());
        publish(change);
    }

    void reset(Rows rows) {
        replaceAll(std::move(rows));
        publish(ListChange::reset());
    }

private:
    bool isShared() const {
        assert(!changed.isEmitting() && "a slot changed the list it was told about");
        if (rows_.use_count() > 1) {
            return true;
        }
        // No snapshot is left; pairs with the release of the last one let go on another thread.
        std::atomic_thread_fence(std::memory_order_acquire);
        return false;
    }

    Rows& writable() {
        if (isShared()) {
            rows_ = std::make_shared<Rows>(*rows_);
        }
        return *rows_;
    }

    void replaceAll(Rows rows) {
        if (isShared()) {
            rows_ = std::make_shared<Rows>(std::move(rows));
        } else {
            *rows_ = std::move(rows);
        }
    }

    void publish(const ListChange& change) {
        // Held for the emission, so a slot destroying the owner leaves the rows it reads.
        const std::shared_ptr<const Rows> rows = rows_;
        changed.emit(ListUpdate<Row>{*rows, change});
    }

    std::shared_ptr<Rows> rows_ = std::make_shared<Rows>();
};

/// The owner's side of a PublishedList.
template <class Row> class ListPublisher final : public PublishedList<Row> {
public:
    ListPublisher() = default;

    using PublishedList<Row>::append;
    using PublishedList<Row>::appendKeepingLast;
    using PublishedList<Row>::replace;
    using PublishedList<Row>::assign;
    using PublishedList<Row>::assignFrom;
    using PublishedList<Row>::edit;
    using PublishedList<Row>::reset;
};

} // namespace larkvale
