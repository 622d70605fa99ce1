#include "Components/Views/BlocklistEditor.h"

#include "Components/ControlTexts.h"
#include "Components/Palette.h"
#include "Components/SettingRowRules.h"
#include "Components/Views/Accessibility.h"
#include "Components/Views/BezeledTextField.h"
#include "Components/Views/IconButton.h"
#include "Components/Views/Painting.h"
#include "Components/Views/PushButton.h"
#include "Components/Views/QtText.h"
#include "Components/Views/TextBlock.h"
#include "Components/Views/TextLabel.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace larkvale {

namespace {

/// A line of the list: a hairline along its top, then its content.
class ListLine : public ComponentWidget {
public:
    explicit ListLine(const ViewEnvironment& environment) : ComponentWidget(environment) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(QRectF(0, 0, width(), 1 / displayScale(painter)),
                         color(Palette::hairline));
    }
};

/// One blocked term and its remove button.
class TermLine final : public ListLine {
public:
    TermLine(const ViewEnvironment& environment, const std::string& term,
             std::function<void(std::string)>& onRemove)
        : ListLine(environment) {
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 6, 0, 6);
        const QString shown = QString::fromStdString(term);
        auto* text = new TextBlock(environment,
                                   TextStyle::font(FontRole::body).designed(FontDesign::monospaced),
                                   shown, 1);
        layout->addWidget(text, 0, Qt::AlignVCenter);
        layout->addStretch(1);
        const QString help = QString::fromStdString(ControlTexts::removeTerm(term));
        layout->addWidget(
            new IconButton(environment, QStringLiteral("minus.circle"), help, [&onRemove, term] {
                if (onRemove) {
                    onRemove(term);
                }
            }));
    }
};

} // namespace

BlocklistEditor::BlocklistEditor(const ViewEnvironment& environment,
                                 std::function<void(std::string)> onAdd,
                                 std::function<void(std::string)> onRemove, QWidget* parent)
    : ComponentWidget(environment, parent), onAdd_(std::move(onAdd)),
      onRemove_(std::move(onRemove)), field_(new BezeledTextField(environment)),
      add_(new PushButton(environment, PushButton::Look::bordered, qText(ControlTexts::add))),
      empty_(new ListLine(environment)), lines_(new QVBoxLayout), termLines_(*lines_) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* addRow = new QHBoxLayout;
    addRow->setSpacing(8);
    addRow->setContentsMargins(0, 0, 0, 8);
    field_->setPlaceholderText(qText(ControlTexts::blocklistPlaceholder));
    field_->setAccessibleName(qText(ControlTexts::blocklistPlaceholder));
    addRow->addWidget(field_, 1);
    addRow->addWidget(add_);
    layout->addLayout(addRow);

    auto* emptyLayout = new QVBoxLayout(empty_);
    emptyLayout->setContentsMargins(0, 6, 0, 6);
    emptyLayout->addWidget(new TextLabel(environment, TextStyles::secondaryCaption,
                                         qText(ControlTexts::nothingBlocked)));
    layout->addWidget(empty_);

    lines_->setContentsMargins(0, 0, 0, 0);
    lines_->setSpacing(0);
    layout->addLayout(lines_);

    fieldBinding_ = bindText(*field_, draft_.binding());
    field_->setOnSubmit([this] { add(); });
    add_->setAction([this] { add(); });
    add_->setEnabled(false);
    draftObservation_ = draft_.changed().connect([this](const std::string& draft) {
        add_->setEnabled(SettingRowRules::termToAdd(draft).has_value());
    });
}

void BlocklistEditor::setTerms(const std::vector<std::string>& terms) {
    if (terms == terms_ && termLines_.size() == terms.size()) {
        return;
    }
    terms_ = terms;
    termLines_.show(
        terms_, [](const std::string& term) { return term; },
        [this](const std::string& term) -> QWidget* {
            return new TermLine(environment(), term, onRemove_);
        },
        [](QWidget&, const std::string&) {});
    empty_->setVisible(terms_.empty());
}

QWidget* BlocklistEditor::termLine(const std::string& term) {
    return termLines_.widget(term);
}

void BlocklistEditor::add() {
    const auto term = SettingRowRules::termToAdd(draft_.value());
    if (!term) {
        return;
    }
    if (onAdd_) {
        onAdd_(*term);
    }
    draft_.set({});
}

} // namespace larkvale
