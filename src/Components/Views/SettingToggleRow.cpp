#include "Components/Views/SettingToggleRow.h"

#include "Components/ControlTexts.h"
#include "Components/SettingRowRules.h"
#include "Components/SystemColor.h"
#include "Components/Views/InlineNoticeLine.h"
#include "Components/Views/Switch.h"
#include "Components/Views/Symbol.h"
#include "Components/Views/TextBlock.h"
#include "Components/Views/TextLabel.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace larkvale {

namespace {

constexpr TextStyle titleStyle = TextStyle::font(FontRole::body);

} // namespace

SettingToggleRow::SettingToggleRow(const ViewEnvironment& environment, const QString& title,
                                   Binding<bool> isOn, QWidget* parent)
    : ComponentWidget(environment, parent), isOn_(std::move(isOn)),
      title_(new TextLabel(environment, titleStyle, title)),
      detail_(new TextBlock(environment, TextStyles::secondaryCaption)),
      lock_(new SymbolView(environment, QStringLiteral("lock.fill"), 12)),
      switch_(new Switch(environment)) {
    auto* rows = new QVBoxLayout(this);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(2);

    auto* row = new QHBoxLayout;
    row->setSpacing(6);
    auto* label = new QVBoxLayout;
    label->setSpacing(2);
    label->addWidget(title_);
    label->addWidget(detail_);
    row->addLayout(label, 0);
    lock_->setColor(TextStyles::secondary);
    lock_->setToolTip(QString::fromUtf8(ControlTexts::alwaysOn.data(),
                                        static_cast<qsizetype>(ControlTexts::alwaysOn.size())));
    row->addWidget(lock_, 0, Qt::AlignVCenter);
    row->addStretch(1);
    row->addWidget(switch_, 0, Qt::AlignVCenter);
    rows->addLayout(row);

    detail_->hide();
    lock_->hide();
    switch_->setAccessibleName(title);
    binding_ = bindChecked(*switch_, isOn_);
    refreshEnabled();
}

void SettingToggleRow::setTitle(const QString& title) {
    title_->setTextIfChanged(title);
    if (switch_->accessibleName() != title) {
        switch_->setAccessibleName(title);
    }
}

void SettingToggleRow::setDetail(const std::optional<QString>& detail) {
    detail_->setText(detail.value_or(QString()));
    detail_->setVisible(detail.has_value());
}

void SettingToggleRow::setLocked(bool isLocked) {
    if (isLocked == isLocked_) {
        return;
    }
    isLocked_ = isLocked;
    lock_->setVisible(isLocked);
    refreshEnabled();
}

void SettingToggleRow::setUnavailableNotice(std::optional<InlineNotice> notice) {
    if (!notice) {
        if (notice_ != nullptr) {
            delete notice_;
            notice_ = nullptr;
            refreshEnabled();
        }
        return;
    }
    if (notice_ != nullptr) {
        notice_->setNotice(std::move(*notice));
        return;
    }
    notice_ = new InlineNoticeLine(environment(), std::move(*notice));
    layout()->addWidget(notice_);
    refreshEnabled();
}

void SettingToggleRow::refreshEnabled() {
    const bool enabled = SettingRowRules::switchEnabled(isLocked_, notice_ != nullptr);
    switch_->setEnabled(enabled);
    // The title dims with the switch, as a disabled control's label does.
    title_->setTextStyle(enabled ? titleStyle
                                 : titleStyle.colored(ColorToken::named(SystemColor::tertiary)));
    detail_->setEnabled(enabled);
}

} // namespace larkvale
