#pragma once

// The derived-minute store's contract, as a typed test suite over factories whose
// `open(const Calendar&)` opens a store over the factory's storage with that calendar:
//
//   INSTANTIATE_TYPED_TEST_SUITE_P(DerivedDayStore, DerivedMinuteStoreContract,
//                                  ::testing::Types<DerivedDayStoreFactory>);
//
// Instantiate it inside namespace larkvale, in the one test source of a binary that
// includes this header.

#include "Core/DerivedMinuteStore.h"
#include "Platform/Calendar.h"
#include "Support/StoreContractSupport.h"

#include <chrono>
#include <concepts>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace larkvale::contract {

template <class F>
concept DerivedMinuteStoreFactory = std::default_initializable<F> &&
    requires(F& factory, const Calendar& calendar) {
    { factory.open(calendar) } -> std::convertible_to<std::shared_ptr<DerivedMinuteStore>>;
};

} // namespace larkvale::contract

namespace larkvale {

template <contract::DerivedMinuteStoreFactory Factory>
class DerivedMinuteStoreContract : public ::testing::Test {
protected:
    // 27 October 2024 in Berlin has 25 hours: clocks go back at 03:00.
    const Calendar berlin_{"Europe/Berlin"};
    const Date longDay_ = dateFromUnixSeconds(1729980000);      // its local midnight
    const Date nextDay_ = dateFromUnixSeconds(1730070000);      // 28 October, local midnight
    const Date lastHour_ = nextDay_ - std::chrono::minutes(30); // 23:30 local, 24.5 h in

    /// `count` minutes from `start`, each counting `characters` characters.
    static std::vector<DerivedMinute> minutes(Date start, int count, std::int64_t characters) {
        std::vector<DerivedMinute> result;
        for (int i = 0; i < count; ++i) {
            result.emplace_back(
                start + std::chrono::minutes(i), Mode::typing, 0.5, Purpose::build, "Xcode",
                characters,
                MinuteSignals{
                    .efficiency = 0.25, .efficiencyRelevance = 1, .distractedness = std::nullopt},
                MinuteMeters{
                    .lockedIn = 0.75, .productivity = 0.5, .deepInThought = 0.125, .chaos = 0.0625},
                14);
        }
        return result;
    }

    Factory factory_;
    std::shared_ptr<DerivedMinuteStore> store_ = factory_.open(berlin_);
};

TYPED_TEST_SUITE_P(DerivedMinuteStoreContract);

TYPED_TEST_P(DerivedMinuteStoreContract, AnyInstantOfTheCalendarDayReadsWhatWasSavedForIt) {
    auto& store = *this->store_;
    EXPECT_TRUE(store.minutes(this->longDay_).empty());

    auto saved = this->minutes(this->longDay_, 3, 7);
    std::swap(saved[0], saved[2]);
    store.save(saved, this->lastHour_);
    for (const Date date : {this->longDay_, this->longDay_ + std::chrono::hours(3), this->lastHour_,
                            this->nextDay_ - std::chrono::seconds(1)}) {
        EXPECT_EQ(store.minutes(date), saved) << "kept in the order saved";
    }
    EXPECT_TRUE(store.minutes(this->nextDay_).empty());
    EXPECT_TRUE(store.minutes(this->longDay_ - std::chrono::seconds(1)).empty());
    // Read into a list that holds other minutes: the day's alone, or none for a day without.
    auto into = this->minutes(this->nextDay_, 5, 3);
    store.readMinutes(this->lastHour_, into);
    EXPECT_EQ(into, saved);
    store.readMinutes(this->nextDay_, into);
    EXPECT_TRUE(into.empty());

    const auto next = this->minutes(this->nextDay_, 2, 1);
    store.save(next, this->nextDay_ + std::chrono::hours(12));
    const auto replacement = this->minutes(this->longDay_, 1, 9);
    store.save(replacement, this->longDay_ + std::chrono::hours(1));
    EXPECT_EQ(store.minutes(this->longDay_), replacement);
    EXPECT_EQ(store.minutes(this->nextDay_), next);

    store.save({}, this->longDay_);
    EXPECT_TRUE(store.minutes(this->longDay_).empty());
    EXPECT_EQ(this->factory_.open(this->berlin_)->minutes(this->nextDay_), next)
        << "a store opened again reads what was saved";
}

TYPED_TEST_P(DerivedMinuteStoreContract, ConcurrentSavesAndReadsSeeWholeDays) {
    constexpr int days = 3;
    auto& store = *this->store_;
    const auto day = [&](int index) { return this->nextDay_ + std::chrono::days(index); };
    contract::readWhileWriting(
        days, 20,
        [&](int writer, int index) {
            store.save(this->minutes(day(writer), index + 1, index), day(writer));
        },
        [&] {
            for (int index = 0; index < days; ++index) {
                const auto read = store.minutes(day(index));
                for (const auto& minute : read) {
                    ASSERT_EQ(std::ssize(read), minute.charactersAdded + 1)
                        << "a day is read as one whole save";
                }
            }
        });
    for (int index = 0; index < days; ++index) {
        EXPECT_EQ(store.minutes(day(index)), this->minutes(day(index), 20, 19));
    }
}

REGISTER_TYPED_TEST_SUITE_P(DerivedMinuteStoreContract,
                            AnyInstantOfTheCalendarDayReadsWhatWasSavedForIt,
                            ConcurrentSavesAndReadsSeeWholeDays);

} // namespace larkvale
