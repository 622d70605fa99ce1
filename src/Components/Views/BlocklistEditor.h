#pragma once

#include "Components/Binding.h"
#include "Components/Views/ComponentWidget.h"
#include "Components/Views/KeyedWidgets.h"
#include "Components/Views/WidgetBindings.h"

#include <functional>
#include <string>
#include <vector>

class QVBoxLayout;

namespace larkvale {

class BezeledTextField;
class PushButton;
class TextLabel;

/// The blocked terms: a field to type a new one with an "Add" button, then one line per
/// term with a button that removes it, or "Nothing is blocked yet." when there are none.
///
/// Adding trims whitespace and line breaks around the typed text and empties the field; a
/// blank draft adds nothing and keeps what was typed. Leaving the field adds nothing.
/// Duplicates and case are the owner's business.
class BlocklistEditor : public ComponentWidget {
    Q_OBJECT

public:
    BlocklistEditor(const ViewEnvironment& environment, std::function<void(std::string)> onAdd,
                    std::function<void(std::string)> onRemove, QWidget* parent = nullptr);

    /// Shows `terms` in this order; a term kept from before keeps its line.
    void setTerms(const std::vector<std::string>& terms);
    const std::vector<std::string>& terms() const { return terms_; }

    const std::string& draft() const { return draft_.value(); }
    BezeledTextField& field() const { return *field_; }
    PushButton& addButton() const { return *add_; }
    /// The line showing `term`, or null.
    QWidget* termLine(const std::string& term);
    /// The "Nothing is blocked yet." line (hidden while there are terms).
    QWidget& emptyLine() const { return *empty_; }

private:
    void add();

    std::function<void(std::string)> onAdd_;
    std::function<void(std::string)> onRemove_;
    std::vector<std::string> terms_;
    State<std::string> draft_;
    BezeledTextField* field_;
    PushButton* add_;
    QWidget* empty_;
    QVBoxLayout* lines_;
    KeyedWidgets<std::string> termLines_;
    WidgetBinding fieldBinding_;
    Connection draftObservation_;
};

} // namespace larkvale
