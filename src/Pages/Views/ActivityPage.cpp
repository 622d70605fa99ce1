#include "Pages/Views/ActivityPage.h"

#include "Components/Views/DataTable.h"
#include "Components/Views/EmptyState.h"
#include "Components/Views/FilterSummary.h"
#include "Components/Views/FilterToggle.h"
#include "Components/Views/MenuPicker.h"
#include "Components/Views/MeterDialView.h"
#include "Components/Views/QtText.h"
#include "Components/Views/SearchField.h"
#include "Core/RawValue.h"
#include "Pages/ActivityPageModel.h"
#include "Pages/Views/ActivityPageLayout.h"
#include "Pages/Views/FilterBar.h"
#include "Pages/Views/PageAppearance.h"
#include "Pages/WeakModel.h"

#include <QStackedWidget>
#include <QVBoxLayout>
#include <utility>

namespace larkvale {

namespace {

// In case order: the order of the switches.
constexpr auto rowKinds = allCases<ActivityRowKind>();

std::size_t position(ActivityRowKind kind) {
    return static_cast<std::size_t>(kind);
}

// A binding to one field of the model's filters: writing it assigns a new filters value.
template <class T>
Binding<T> filterField(const std::shared_ptr<ActivityPageModel>& model, T ActivityFilters::*field,
                       const Signal<const T&>& shown) {
    return WeakModel<ActivityPageModel>(model)
        .binding<T>(
            ActivityFilters::standard().*field,
            [field](const ActivityPageModel& target) { return target.filters().value().*field; },
            [field](ActivityPageModel& target, const T& value) {
                ActivityFilters filters = target.filters().value();
                filters.*field = value;
                target.setFilters(std::move(filters));
            })
        .announcedBy(shown);
}

} // namespace

ActivityPage::ActivityPage(std::shared_ptr<ActivityPageModel> model,
                           const ViewEnvironment& environment, QWidget* parent)
    : QWidget(parent), model_(std::move(model)) {
    dials_ = new MeterDialRowView(environment);

    search_ = new SearchField(environment,
                              filterField(model_, &ActivityFilters::searchText, searchTextShown_),
                              QStringLiteral("Search apps, titles, hosts"));
    std::vector<QWidget*> controls;
    for (const ActivityRowKind kind : rowKinds) {
        auto* toggle =
            new FilterToggle(environment, qText(label(kind)),
                             model_->kindBinding(kind).announcedBy(kindShown_[position(kind)]));
        kindToggles_[position(kind)] = toggle;
        controls.push_back(toggle);
    }
    threshold_ = new MenuPicker(environment, QStringLiteral("Hide under"));
    threshold_->setOptions<ShortSessionThreshold>(
        std::vector<ShortSessionThreshold>(ShortSessionThresholds::allCases.begin(),
                                           ShortSessionThresholds::allCases.end()),
        filterField(model_, &ActivityFilters::shortSessionThreshold, thresholdShown_),
        [](const ShortSessionThreshold& threshold) { return qText(label(threshold)); });
    controls.push_back(threshold_);
    summary_ = new FilterSummary(environment, QString());
    summary_->hide();
    filterBar_ = new FilterBar(search_, controls, summary_);

    emptyState_ = new EmptyState(environment, QString(), QString(), QString());
    table_ = new DataTable(environment);
    streamStack_ = new QStackedWidget;
    streamStack_->addWidget(emptyState_);
    streamStack_->addWidget(table_);

    layout_ = new ActivityPageLayout(environment, dials_, filterBar_, streamStack_);
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->addWidget(layout_);

    const ActivityPageModel& source = *model_;
    subscriptions_.push_back(source.meterDials().changed.connect(
        [this](const std::vector<MeterDial::Model>& dials) { dials_->setDials(dials); }));
    subscriptions_.push_back(source.rows().changed.connect([this](
                                                               const ListUpdate<TableRow>& update) {
        // The table reads the model's rows where they are; they may have moved even
        // when unchanged (copied away from a snapshot).
        if (update.change.kind != ListChange::Kind::unchanged || &update.rows != &table_->rows()) {
            table_->showRows(update.rows, update.change);
        }
        showStream();
        showSummary();
    }));
    subscriptions_.push_back(source.totalRowCount().changed.connect([this](std::int64_t) {
        showStream();
        showSummary();
    }));
    subscriptions_.push_back(
        source.hasMoreEvents().changed.connect([this](bool) { showLoadMore(); }));
    subscriptions_.push_back(source.filters().changed.connect([this](const ActivityFilters&) {
        showFilters();
        showSummary();
    }));

    PageAppearance::reportTo(*this, model_);
    dials_->setDials(source.meterDials().value());
    table_->showRows(source.rows().value());
    showLoadMore();
    showStream();
    showSummary();
}

ActivityPage::~ActivityPage() = default;

ActivityPage::Stream ActivityPage::stream() const {
    if (model_->totalRowCount().value() == 0) {
        return Stream::noActivity;
    }
    return model_->rows().value().empty() ? Stream::nothingMatches : Stream::table;
}

FilterToggle& ActivityPage::kindToggle(ActivityRowKind kind) const {
    return *kindToggles_[position(kind)];
}

void ActivityPage::showFilters() {
    const ActivityFilters& filters = model_->filters().value();
    searchTextShown_.emit(filters.searchText);
    for (const ActivityRowKind kind : rowKinds) {
        kindShown_[position(kind)].emit(!filters.hiddenKinds.contains(kind));
    }
    thresholdShown_.emit(filters.shortSessionThreshold);
}

void ActivityPage::showSummary() {
    const std::optional<std::string> text = model_->filterSummary();
    if (!text) {
        summary_->hide();
        return;
    }
    summary_->setText(qText(*text));
    summary_->setOnReset(model_->filters().value().isStandard()
                             ? std::function<void()>()
                             : WeakModel<ActivityPageModel>(model_).callback(
                                   [](ActivityPageModel& target) { target.resetFilters(); }));
    summary_->show();
}

void ActivityPage::showStream() {
    switch (stream()) {
    case Stream::noActivity:
        emptyState_->setContent(QStringLiteral("tray"), QStringLiteral("No activity yet"),
                                QStringLiteral("Sessions and system events appear here as they "
                                               "are logged."));
        streamStack_->setCurrentWidget(emptyState_);
        break;
    case Stream::nothingMatches:
        emptyState_->setContent(QStringLiteral("line.3.horizontal.decrease.circle"),
                                QStringLiteral("Nothing matches"),
                                QStringLiteral("Every loaded row is hidden by the current "
                                               "filters."));
        streamStack_->setCurrentWidget(emptyState_);
        break;
    case Stream::table:
        streamStack_->setCurrentWidget(table_);
        break;
    }
}

void ActivityPage::showLoadMore() {
    table_->setOnLoadMore(model_->loadMoreAction());
}

} // namespace larkvale
