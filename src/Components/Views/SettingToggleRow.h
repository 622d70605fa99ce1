#pragma once

#include "Components/Binding.h"
#include "Components/InlineNotice.h"
#include "Components/Views/ComponentWidget.h"
#include "Components/Views/WidgetBindings.h"

#include <optional>

namespace larkvale {

class InlineNoticeLine;
class Switch;
class SymbolView;
class TextBlock;
class TextLabel;

/// One on/off setting: its title, an optional detail line, a lock when the setting is
/// always on, and the switch. A setting that cannot be used now shows a notice under the
/// row saying why, with a link.
///
/// Only the switch is ever disabled, never the row: a disabled parent disables its
/// children, and the notice's link must stay clickable.
class SettingToggleRow : public ComponentWidget {
    Q_OBJECT

public:
    SettingToggleRow(const ViewEnvironment& environment, const QString& title, Binding<bool> isOn,
                     QWidget* parent = nullptr);

    void setTitle(const QString& title);
    void setDetail(const std::optional<QString>& detail);
    void setLocked(bool isLocked);
    void setUnavailableNotice(std::optional<InlineNotice> notice);

    bool isLocked() const { return isLocked_; }
    Switch& toggle() const { return *switch_; }
    /// The lock symbol (shown only while locked).
    SymbolView& lock() const { return *lock_; }
    /// The notice line, or null without a notice.
    InlineNoticeLine* noticeLine() const { return notice_; }

private:
    void refreshEnabled();

    Binding<bool> isOn_;
    bool isLocked_ = false;
    TextLabel* title_;
    TextBlock* detail_;
    SymbolView* lock_;
    Switch* switch_;
    InlineNoticeLine* notice_ = nullptr;
    WidgetBinding binding_;
};

} // namespace larkvale
