#pragma once

#include "Collection/ProcessNames.h"
#include "Collection/PurposeTableProvider.h"
#include "CollectionInfra/ConfirmedAppSet.h"
#include "CollectionInfra/MediaSessionTracker.h"
#include "CollectionInfra/Poller.h"
#include "Platform/PowerAssertions.h"

namespace larkvale {

/// Every fifteen seconds: the applications that keep the display awake, apart from the
/// keep-awake utilities of the purpose table, count as playing video once two polls agree.
/// Main thread only.
class VideoPoller final : public Poller {
public:
    static constexpr Seconds pollInterval{15.0};

    /// The three references must outlive the poller.
    VideoPoller(PowerAssertions& assertions, ProcessNames& names, MediaSessionTracker& media,
                PurposeTableProvider purposeTableProvider);

    Seconds interval() const override { return pollInterval; }
    void poll(Date at) override;

    const ConfirmedAppSet& confirmed() const { return confirmed_; }
    void reset() { confirmed_.reset(); }

private:
    PowerAssertions& assertions_;
    ProcessNames& names_;
    MediaSessionTracker& media_;
    const PurposeTableProvider purposeTableProvider_;
    ConfirmedAppSet confirmed_;
};

} // namespace larkvale
