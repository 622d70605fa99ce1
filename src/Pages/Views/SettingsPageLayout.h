#pragma once

#include "Components/AnimatedValue.h"
#include "Components/Binding.h"
#include "Components/Views/ComponentWidget.h"
#include "Platform/Connection.h"

#include <QPointer>
#include <map>
#include <optional>
#include <string>

class QScrollArea;
class QVBoxLayout;

namespace larkvale {

/// The settings form: its sections one under the other in a scrolling column. Views added
/// with an id can be asked for through the scroll target: setting it to an id scrolls that
/// view to the middle of what shows, then sets the target back to none, so the same id can be
/// asked for again.
class SettingsPageLayout : public ComponentWidget {
    Q_OBJECT

public:
    /// The widest the column of sections grows; a wider page keeps it centred.
    static constexpr int maximumFormWidth = 680;

    /// Without a target binding nothing ever scrolls.
    SettingsPageLayout(const ViewEnvironment& environment,
                       Binding<std::optional<std::string>> scrollTarget =
                           Binding<std::optional<std::string>>::constant(std::nullopt),
                       QWidget* parent = nullptr);

    /// Adds a section under the others (the layout takes ownership).
    void addSection(QWidget* section);
    /// Lets the scroll target name `view`, which lies inside one of the sections.
    void setScrollId(QWidget& view, const std::string& id);

    QScrollArea& scrollArea() const { return *scroll_; }
    /// Whether a scroll asked for is still under way.
    bool isScrolling() const { return offset_.isAnimating(); }

private:
    void scrollTo(const std::string& id);

    Binding<std::optional<std::string>> scrollTarget_;
    QScrollArea* scroll_;
    QVBoxLayout* sections_;
    std::map<std::string, QPointer<QWidget>> scrollIds_;
    AnimatedValue offset_;
    Connection targetObservation_;
};

} // namespace larkvale
