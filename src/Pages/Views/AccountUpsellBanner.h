#pragma once

#include "Components/Views/ComponentWidget.h"
#include "Pages/AccountUpsellModel.h"
#include "Platform/Connection.h"

#include <memory>

namespace larkvale {

class Banner;

/// The banner offering an account, above the page content while the model shows it; hidden
/// otherwise, so it takes no space.
class AccountUpsellBanner : public ComponentWidget {
    Q_OBJECT

public:
    AccountUpsellBanner(std::shared_ptr<AccountUpsellModel> model,
                        const ViewEnvironment& environment, QWidget* parent = nullptr);

    Banner& banner() const { return *banner_; }

private:
    void follow(bool isShowing);

    std::shared_ptr<AccountUpsellModel> model_;
    Banner* banner_;
    Connection changes_;
};

} // namespace larkvale
