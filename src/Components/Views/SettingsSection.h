#pragma once

#include "Components/Views/ComponentWidget.h"

#include <optional>

class QVBoxLayout;

namespace larkvale {

class TextBlock;
class TextLabel;

/// One section of the settings form: an optional group title with a line under it, the
/// section's title, its rows in a rounded box with hairlines between them, and an optional
/// footer that wraps. Without a footer no space is kept for one.
class SettingsSection : public ComponentWidget {
    Q_OBJECT

public:
    SettingsSection(const ViewEnvironment& environment, const QString& title,
                    const std::optional<QString>& group = std::nullopt,
                    const std::optional<QString>& footer = std::nullopt, QWidget* parent = nullptr);

    /// Adds a row at the end of the box (the section takes ownership).
    void addRow(QWidget* row);
    /// The rows, in order.
    QList<QWidget*> rows() const;

    /// The group title, or null.
    TextLabel* groupTitle() const { return group_; }
    TextLabel& title() const { return *title_; }
    /// The footer, or null.
    TextBlock* footer() const { return footer_; }
    /// The rounded box holding the rows.
    QWidget& box() const;

private:
    class Box;

    TextLabel* group_ = nullptr;
    TextLabel* title_;
    Box* box_;
    TextBlock* footer_ = nullptr;
};

} // namespace larkvale
