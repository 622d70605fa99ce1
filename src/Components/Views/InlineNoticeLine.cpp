#include "Components/Views/InlineNoticeLine.h"

#include "Components/TextStyle.h"
#include "Components/Views/ElidedLabel.h"
#include "Components/Views/LinkButton.h"
#include "Components/Views/QtText.h"
#include "Components/Views/Symbol.h"
#include "Components/Views/TextFonts.h"

#include <QFontMetricsF>
#include <QHBoxLayout>

namespace larkvale {

InlineNoticeLine::InlineNoticeLine(const ViewEnvironment& environment, InlineNotice notice,
                                   QWidget* parent)
    : QWidget(parent), environment_(environment) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    const QFontMetricsF caption(TextFonts::font(TextStyles::secondaryCaption));
    symbol_ = new SymbolView(environment, {}, Symbols::sideForFont(caption.height() * 0.8));
    symbol_->setColor(TextStyles::secondary);
    text_ = new ElidedLabel(environment, TextStyles::secondaryCaption);
    dot_ = new ElidedLabel(environment, TextStyles::secondaryCaption, QStringLiteral("·"));
    dot_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    link_ = new LinkButton(environment, {});
    for (QWidget* part : std::initializer_list<QWidget*>{symbol_, text_, dot_, link_}) {
        layout->addWidget(part, 0, Qt::AlignVCenter);
    }
    connect(link_, &QAbstractButton::clicked, this, [this] {
        // A copy: the action may republish the row and replace this notice.
        const auto action = notice_.action;
        if (action) {
            action();
        }
    });
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    notice_ = std::move(notice);
    display(notice_);
}

void InlineNoticeLine::setNotice(InlineNotice notice) {
    // The newest action always; the widgets only when the texts changed.
    const bool same = notice.showsSameAs(notice_);
    notice_ = std::move(notice);
    if (!same) {
        display(notice_);
    }
}

void InlineNoticeLine::display(const InlineNotice& notice) {
    symbol_->setVisible(notice.systemImage.has_value());
    if (notice.systemImage) {
        symbol_->setName(qText(*notice.systemImage));
    }
    text_->setText(qText(notice.text));
    link_->setTitle(qText(notice.linkTitle));
    link_->setAccessibleName(qText(notice.linkTitle));
}

double InlineNoticeLine::ascent() const {
    return text_->ascent();
}

} // namespace larkvale
