#include "Pages/Views/SettingsPageLayout.h"

#include "Components/Animation.h"
#include "Pages/Views/CentredContent.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace larkvale {

namespace {

constexpr int settingsHorizontalPadding = 24;
constexpr int verticalPadding = 20;
constexpr int sectionSpacing = 22;

} // namespace

SettingsPageLayout::SettingsPageLayout(const ViewEnvironment& environment,
                                       Binding<std::optional<std::string>> scrollTarget,
                                       QWidget* parent)
    : ComponentWidget(environment, parent), scrollTarget_(std::move(scrollTarget)),
      scroll_(new QScrollArea(this)), sections_(new QVBoxLayout),
      offset_(environment, MotionKind::scroll, [this] {
          scroll_->verticalScrollBar()->setValue(static_cast<int>(std::lround(offset_.value())));
      }) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll_);

    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The page's own background shows through, as on every other page.
    scroll_->viewport()->setAutoFillBackground(false);

    auto* content = new QWidget;
    content->setAutoFillBackground(false);
    auto* centring = new QHBoxLayout(content);
    centring->setContentsMargins(settingsHorizontalPadding, verticalPadding,
                                 settingsHorizontalPadding, verticalPadding);
    auto* form = new QWidget;
    form->setMaximumWidth(maximumFormWidth);
    form->setLayout(sections_);
    sections_->setContentsMargins(0, 0, 0, 0);
    sections_->setSpacing(sectionSpacing);
    sections_->addStretch(1);
    centring->addWidget(form);
    scroll_->setWidget(content);
    new CentredContent(*scroll_, *content, *centring, settingsHorizontalPadding);

    // Only changes count: a target already set when the page is made scrolls nowhere.
    targetObservation_ = scrollTarget_.observe([this](const std::optional<std::string>& id) {
        if (id) {
            scrollTo(*id);
        }
    });
}

void SettingsPageLayout::addSection(QWidget* section) {
    sections_->insertWidget(sections_->count() - 1, section);
}

void SettingsPageLayout::setScrollId(QWidget& view, const std::string& id) {
    scrollIds_[id] = &view;
}

void SettingsPageLayout::scrollTo(const std::string& id) {
    const auto found = scrollIds_.find(id);
    if (found != scrollIds_.end() && found->second) {
        QWidget& view = *found->second;
        const QPoint top = view.mapTo(scroll_->widget(), QPoint(0, 0));
        const QScrollBar& bar = *scroll_->verticalScrollBar();
        const double centred = top.y() + view.height() / 2.0 - scroll_->viewport()->height() / 2.0;
        offset_.jump(bar.value());
        offset_.animate(std::clamp<double>(centred, bar.minimum(), bar.maximum()), Animation{});
    }
    scrollTarget_.set(std::nullopt);
}

} // namespace larkvale
