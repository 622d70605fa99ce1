#pragma once

#include "Components/ViewEnvironment.h"
#include "Platform/Connection.h"

#include <QLineEdit>
#include <functional>

namespace larkvale {

/// The single-line field settings rows type into: a rounded bezel on the text background,
/// an accent ring while it has focus.
///
/// Return calls onSubmit. Losing focus calls onEndEditing, seen through an event filter:
/// editingFinished fires in Qt 6 only when the text changed since it last fired, and a
/// field left unchanged must still put its value back. Focus that goes to a pop-up menu or
/// away with the whole window does not end editing.
class BezeledTextField : public QLineEdit {
    Q_OBJECT

public:
    explicit BezeledTextField(const ViewEnvironment& environment, QWidget* parent = nullptr);

    void setOnSubmit(std::function<void()> action) { onSubmit_ = std::move(action); }
    void setOnEndEditing(std::function<void()> action) { onEndEditing_ = std::move(action); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void restyle();

    const ViewEnvironment& environment_;
    Connection environmentChange_;
    std::function<void()> onSubmit_;
    std::function<void()> onEndEditing_;
    bool restyling_ = false;
};

} // namespace larkvale
