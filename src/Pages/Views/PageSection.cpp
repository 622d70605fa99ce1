#include "Pages/Views/PageSection.h"

#include "Components/Views/TextLabel.h"

#include <QVBoxLayout>

namespace larkvale {

PageSection::PageSection(const ViewEnvironment& environment, const QString& title, QWidget* content,
                         QWidget* parent)
    : QWidget(parent), title_(new SectionTitle(environment, title)), content_(content) {
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(spacing);
    stack->addWidget(title_);
    stack->addWidget(content_);
}

} // namespace larkvale
