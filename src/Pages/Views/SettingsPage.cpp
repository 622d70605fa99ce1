#include "Pages/Views/SettingsPage.h"

#include "Components/IntegerDraft.h"
#include "Components/TextStyle.h"
#include "Components/Views/AccessibilityPermissionRow.h"
#include "Components/Views/BlocklistEditor.h"
#include "Components/Views/NoticeText.h"
#include "Components/Views/PushButton.h"
#include "Components/Views/QtText.h"
#include "Components/Views/SettingStepperRow.h"
#include "Components/Views/SettingToggleRow.h"
#include "Components/Views/SettingsSection.h"
#include "Components/Views/TextLabel.h"
#include "Pages/Views/OptionalText.h"
#include "Pages/Views/ReportProblemPage.h"
#include "Pages/Views/SettingsPageLayout.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <algorithm>
#include <cassert>

namespace larkvale {

namespace {

/// A row of the General section: its content at its natural width on the leading side.
QWidget* leadingRow(std::initializer_list<QWidget*> lines) {
    auto* row = new QWidget;
    auto* column = new QVBoxLayout(row);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    for (QWidget* line : lines) {
        column->addWidget(line, 0, Qt::AlignLeft);
    }
    return row;
}

template <class Entry> std::size_t indexOf(const std::vector<Entry>& entries, Entry entry) {
    const auto found = std::find(entries.begin(), entries.end(), entry);
    assert(found != entries.end());
    return static_cast<std::size_t>(found - entries.begin());
}

} // namespace

SettingsPage::SettingsPage(std::shared_ptr<SettingsPageModel> model, OpenWindow openWindow,
                           const ViewEnvironment& environment, QWidget* parent)
    : ComponentWidget(environment, parent), model_(std::move(model)),
      openWindow_(std::move(openWindow)),
      layout_(new SettingsPageLayout(environment, scrollTarget_.binding())) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(layout_);

    SettingsPageModel& model_ref = *model_;
    auto* permissions =
        addSection(QStringLiteral("Permissions"), QStringLiteral("Your data"), std::nullopt);
    permission_ = new AccessibilityPermissionRow(
        environment, model_ref.isAccessibilityTrusted().value(),
        qText(SettingsPageModel::accessibilityExplanation),
        [&model_ref] { model_ref.openSystemSettings(); },
        [&model_ref] { model_ref.recheckAccessibility(); });
    permissions->addRow(permission_);
    layout_->setScrollId(*permission_, std::string(permissionsId));

    auto* blocked = addSection(QStringLiteral("Blocklist"), std::nullopt,
                               qText(SettingsPageModel::blocklistFooter));
    blocklist_ = new BlocklistEditor(
        environment, [&model_ref](const std::string& term) { model_ref.addBlocklistTerm(term); },
        [&model_ref](const std::string& term) { model_ref.removeBlocklistTerm(term); });
    blocked->addRow(blocklist_);

    addSwitches(*addSection(QStringLiteral("Event types"), std::nullopt, std::nullopt),
                SettingsPageModel::eventTypes());
    addSwitches(*addSection(QStringLiteral("Session context"), std::nullopt, std::nullopt),
                SettingsPageModel::contextMetrics());

    auto* idle = addSection(QStringLiteral("Idle threshold"), std::nullopt,
                            qText(SettingsPageModel::idleThresholdFooter));
    idleMinutes_ =
        std::make_unique<AnnouncedBinding<std::int64_t>>(model_ref.idleMinutes(), announcements_);
    idle_ = new SettingStepperRow(environment, QStringLiteral("Count as idle after"),
                                  idleMinutes_->binding(), IntegerRange{1, 120},
                                  QStringLiteral("minutes"));
    idle->addRow(idle_);

    addGeneralSection();

    subscriptions_.add(model_ref.changed().connect([this] { refresh(); }));
    subscriptions_.add(
        model_ref.isAccessibilityTrusted().changed.connect([this](bool) { refresh(); }));
    subscriptions_.add(model_ref.exportFailure().changed.connect(
        [this](const std::optional<std::string>&) { refresh(); }));
    subscriptions_.add(model_ref.systemSettingsFailure().changed.connect(
        [this](const std::optional<std::string>&) { refresh(); }));
    refresh();
}

SettingsPage::~SettingsPage() = default;

SettingsSection* SettingsPage::addSection(const QString& title, const std::optional<QString>& group,
                                          const std::optional<QString>& footer) {
    auto* section = new SettingsSection(environment(), title, group, footer);
    layout_->addSection(section);
    sections_.push_back(section);
    return section;
}

template <class Entry>
void SettingsPage::addSwitches(SettingsSection& section, const std::vector<Entry>& entries) {
    for (const Entry entry : entries) {
        auto isOn =
            std::make_unique<AnnouncedBinding<bool>>(model_->isEnabled(entry), announcements_);
        auto* row = new SettingToggleRow(environment(), qText(displayName(entry)), isOn->binding());
        row->setLocked(!canBeDisabled(entry));
        section.addRow(row);
        switches_.push_back({row, std::move(isOn), [model = model_.get(), entry] {
                                 return model->isUnavailable(entry);
                             }});
    }
}

void SettingsPage::addGeneralSection() {
    SettingsPageModel& model = *model_;
    auto* general =
        addSection(QStringLiteral("General"), QStringLiteral("Other settings"), std::nullopt);
    exportFailure_ = new ErrorText(environment(), {});
    general->addRow(
        leadingRow({new SecondaryButton(environment(), QStringLiteral("Download today's data"),
                                        [&model] { model.downloadTodayData(); }),
                    exportFailure_}));
    general->addRow(leadingRow(
        {new SecondaryButton(environment(), QStringLiteral("Show data folder in file manager"),
                             [&model] { model.showDataFolder(); })}));
    general->addRow(leadingRow(
        {new SecondaryButton(environment(), QStringLiteral("Report a problem\u2026"), [this] {
            if (openWindow_) {
                openWindow_(std::string(ReportProblemPage::windowIdentifier));
            }
        })}));
    general->addRow(leadingRow(
        {new TextLabel(environment(), TextStyles::secondaryCaption, qText(model.versionLine()))}));
    general->addRow(leadingRow({new DestructiveButton(
        environment(), QStringLiteral("Quit Larkvale"), [&model] { model.quit(); })}));
}

InlineNotice SettingsPage::needsAccessibilityNotice() {
    return {std::nullopt, std::string(SettingsPageModel::needsAccessibilityText),
            std::string(SettingsPageModel::needsAccessibilityLinkTitle),
            [this] { scrollTarget_.set(std::string(permissionsId)); }};
}

SettingToggleRow& SettingsPage::row(EventType type) const {
    return *switches_.at(indexOf(SettingsPageModel::eventTypes(), type)).row;
}

SettingToggleRow& SettingsPage::row(ContextMetric metric) const {
    return *switches_
                .at(SettingsPageModel::eventTypes().size() +
                    indexOf(SettingsPageModel::contextMetrics(), metric))
                .row;
}

void SettingsPage::refresh() {
    permission_->setTrusted(model_->isAccessibilityTrusted().value());
    blocklist_->setTerms(model_->blocklistTerms());
    for (const Switch& entry : switches_) {
        entry.row->setUnavailableNotice(
            entry.isUnavailable() ? std::optional(needsAccessibilityNotice()) : std::nullopt);
    }
    announcements_.emit();
    showOptionalText(*exportFailure_, model_->exportFailure().value());
    permission_->setFailure(qText(model_->systemSettingsFailure().value().value_or("")));
}

} // namespace larkvale
