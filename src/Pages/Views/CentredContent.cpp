#include "Pages/Views/CentredContent.h"

#include <QEvent>
#include <QLayout>
#include <QWidget>
#include <algorithm>

namespace larkvale {

CentredContent::Margins CentredContent::margins(int pageWidth, int inset, int padding) {
    const int spare = std::max(0, pageWidth - maximumWidth);
    const int left = padding + spare / 2;
    return {left, std::max(padding, padding + spare - spare / 2 - std::max(0, inset))};
}

CentredContent::CentredContent(QWidget& page, QWidget& content, QLayout& layout, int padding)
    : QObject(&content), page_(page), content_(content), layout_(layout), padding_(padding) {
    page_.installEventFilter(this);
    if (&content_ != &page_) {
        content_.installEventFilter(this);
    }
    apply();
}

bool CentredContent::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize) {
        apply();
    }
    return QObject::eventFilter(watched, event);
}

void CentredContent::apply() {
    const Margins wanted = margins(page_.width(), page_.width() - content_.width(), padding_);
    const QMargins current = layout_.contentsMargins();
    if (current.left() != wanted.left || current.right() != wanted.right) {
        layout_.setContentsMargins(wanted.left, current.top(), wanted.right, current.bottom());
    }
}

} // namespace larkvale
