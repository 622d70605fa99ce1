#pragma once

#include "Components/Binding.h"
#include "Components/Views/ComponentWidget.h"

#include <QComboBox>
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace larkvale {

class TextLabel;

/// The closed menu of a picker: a small bordered button with the chosen item's label and
/// up-down chevrons, opening the list of items.
class PopUpButton : public QComboBox {
    Q_OBJECT

public:
    explicit PopUpButton(const ViewEnvironment& environment, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    const ViewEnvironment& environment_;
    Connection environmentChange_;
    bool keyboardFocus_ = false;
};

/// A titled pop-up menu: the title in the secondary caption style, then the menu, whose
/// accessible name is the title. Each option is the identity of its item.
class MenuPicker : public ComponentWidget {
    Q_OBJECT

public:
    MenuPicker(const ViewEnvironment& environment, const QString& title, QWidget* parent = nullptr);

    /// Shows `options` (each by `label(option)`), the one `selection` holds chosen; choosing
    /// an item writes its option to `selection`, and changes the owner announces show.
    template <class T>
    void setOptions(std::vector<T> options, Binding<T> selection,
                    std::function<QString(const T&)> label) {
        auto shared = std::make_shared<std::vector<T>>(std::move(options));
        QStringList labels;
        for (const auto& option : *shared) {
            labels << label(option);
        }
        auto indexOf = [shared](const T& value) {
            const auto found = std::find(shared->begin(), shared->end(), value);
            return found == shared->end() ? -1 : static_cast<int>(found - shared->begin());
        };
        setItems(
            labels, indexOf(selection.get()),
            [shared, selection](int index) {
                selection.set((*shared)[static_cast<std::size_t>(index)]);
            },
            selection.observe([this, indexOf](const T& value) { showChosen(indexOf(value)); }));
    }

    QString title() const;
    PopUpButton& menu() const { return *menu_; }

private:
    void setItems(const QStringList& labels, int chosen, std::function<void(int)> choose,
                  Connection observation);
    void showChosen(int index);

    TextLabel* title_;
    PopUpButton* menu_;
    std::function<void(int)> choose_;
    Connection observation_;
};

} // namespace larkvale
