#pragma once

#include "Components/Views/ComponentWidget.h"
#include "Pages/AccountPageModel.h"
#include "Platform/Connection.h"

#include <memory>

namespace larkvale {

class StatusLight;

/// The connection light at the foot of the sidebar: "Connected" while signed in, else a
/// neutral "Not connected". No spacing of its own.
class AccountFooter : public ComponentWidget {
    Q_OBJECT

public:
    AccountFooter(std::shared_ptr<AccountPageModel> model, const ViewEnvironment& environment,
                  QWidget* parent = nullptr);

    StatusLight& light() const { return *light_; }

private:
    void refresh();

    std::shared_ptr<AccountPageModel> model_;
    StatusLight* light_;
    Connection changes_;
};

} // namespace larkvale
