#include "Pages/Views/TrendsPageLayout.h"

#include "Pages/Views/PageSection.h"

#include <QVBoxLayout>

namespace larkvale {

namespace {

QWidget* stacked(const std::vector<QWidget*>& views, int spacing) {
    auto* host = new QWidget;
    auto* stack = new QVBoxLayout(host);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(spacing);
    for (QWidget* view : views) {
        stack->addWidget(view);
    }
    return host;
}

} // namespace

TrendsPageLayout::TrendsPageLayout(const ViewEnvironment& environment, std::vector<QWidget*> charts,
                                   std::vector<QWidget*> bestsAndStreaks, QWidget* recommendations,
                                   QWidget* parent)
    : PageScrollFrame(parent), charts_(std::move(charts)),
      bestsAndStreaks_(new PageSection(environment, QString::fromUtf8(bestsAndStreaksTitle),
                                       stacked(bestsAndStreaks, bestsAndStreaksSpacing))),
      recommendations_(
          new PageSection(environment, QString::fromUtf8(recommendationsTitle), recommendations)) {
    append(charts_);
    append(bestsAndStreaks_);
    append(recommendations_);
}

} // namespace larkvale
