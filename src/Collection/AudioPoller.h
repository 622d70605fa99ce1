#pragma once

#include "Collection/ProcessNames.h"
#include "CollectionInfra/ConfirmedAppSet.h"
#include "CollectionInfra/MediaSessionTracker.h"
#include "CollectionInfra/Poller.h"
#include "Platform/AudioHardware.h"

namespace larkvale {

/// Every fifteen seconds: which applications play and which record audio, confirmed over two
/// polls, become media sessions. Main thread only.
class AudioPoller final : public Poller {
public:
    static constexpr Seconds pollInterval{15.0};

    /// All three must outlive the poller.
    AudioPoller(AudioHardware& hardware, ProcessNames& names, MediaSessionTracker& media);

    Seconds interval() const override { return pollInterval; }
    void poll(Date at) override;

    const ConfirmedAppSet& output() const { return output_; }
    const ConfirmedAppSet& input() const { return input_; }
    /// At sleep and at logging stop: playing applications are confirmed again from scratch.
    void reset();

private:
    AudioHardware& hardware_;
    ProcessNames& names_;
    MediaSessionTracker& media_;
    ConfirmedAppSet output_;
    ConfirmedAppSet input_;
};

} // namespace larkvale
