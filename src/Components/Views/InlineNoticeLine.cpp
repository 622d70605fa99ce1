#include "Components/Views/InlineNoticeLine.h"

#include "Components/ControlTexts.h"
#include "Components/Views/Accessibility.h"
#include "Components/Views/LinkButton.h"
#include "Components/Views/QtText.h"
#include "Components/Views/Symbol.h"
#include "Components/Views/TextBlock.h"
#include "Components/Views/TextFonts.h"
#include "Components/Views/TextLabel.h"

#include <QFontMetricsF>
#include <QHBoxLayout>

namespace larkvale {

InlineNoticeLine::InlineNoticeLine(const ViewEnvironment& environment, InlineNotice notice,
                                   QWidget* parent)
    : ComponentWidget(environment, parent), notice_(std::move(notice)),
      symbol_(new SymbolView(
          environment, {},
          Symbols::sideForFont(
              QFontMetricsF(TextFonts::font(TextStyles::secondaryCaption)).height() * 0.8))),
      text_(new TextBlock(environment, TextStyles::secondaryCaption, {}, 1)),
      dot_(new TextLabel(environment, TextStyles::secondaryCaption,
                         qText(ControlTexts::separatorDot))),
      link_(new LinkButton(environment, {})) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    symbol_->setColor(TextStyles::secondary);
    layout->addWidget(symbol_, 0, Qt::AlignVCenter);
    layout->addWidget(text_, 0, Qt::AlignVCenter);
    layout->addWidget(dot_, 0, Qt::AlignVCenter);
    layout->addWidget(link_, 0, Qt::AlignVCenter);
    layout->addStretch(1);
    // The dot is punctuation, not something to read out.
    Accessibility::hide(*dot_);
    // Looked up when clicked, so a replaced notice runs its own action.
    link_->setAction([this] {
        if (notice_.action) {
            notice_.action();
        }
    });
    refresh();
}

void InlineNoticeLine::setNotice(InlineNotice notice) {
    const bool same = notice.showsSameAs(notice_);
    notice_ = std::move(notice);
    if (!same) {
        refresh();
    }
}

void InlineNoticeLine::refresh() {
    symbol_->setVisible(notice_.systemImage.has_value());
    if (notice_.systemImage) {
        symbol_->setName(QString::fromStdString(*notice_.systemImage));
    }
    text_->setText(QString::fromStdString(notice_.text));
    link_->setTitle(QString::fromStdString(notice_.linkTitle));
}

} // namespace larkvale
