#pragma once

#include "Platform/AccessibilityConsent.h"
#include "Platform/Signal.h"

#include <QDBusConnection>
#include <QObject>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QDBusMessage;

namespace larkvale {

/// The desktop's "assistive technologies" switch: org.a11y.Status.IsEnabled of the
/// accessibility bus launcher (org.a11y.Bus) on the session bus. Applications that build
/// their accessibility tree only for assistive technologies look at it when they start.
///
/// The value is read once and then kept current by the launcher's PropertiesChanged, heard
/// only from the owner of org.a11y.Bus; a launcher that goes or comes back is read again.
/// Lives on the main thread.
class AccessibilitySwitch final : public QObject {
    Q_OBJECT

public:
    /// `gnomeSchemaDirectories`: where GNOME's desktop schemas are looked for (the
    /// "glib-2.0/schemas" folders of XDG_DATA_DIRS); empty uses the process's own.
    explicit AccessibilitySwitch(QDBusConnection sessionBus,
                                 std::vector<std::filesystem::path> gnomeSchemaDirectories = {});
    ~AccessibilitySwitch() override;

    /// Whether it is on; false when no launcher answers. Asks the launcher only while the
    /// value is not known, waiting at most `timeoutMs`.
    bool isEnabled(int timeoutMs = 1000);

    /// Switches it on, and GNOME's toolkit-accessibility key where that schema is installed
    /// (so the setting stays after the session ends); once the key is written, back on the
    /// event loop, the switch too unless the key's write already changed it. Asks the user
    /// nothing: callers have the user's yes.
    void switchOn(int timeoutMs = 1000);

    /// Asks the user and switches it on at their yes; a question still open is not asked
    /// again.
    void askToSwitchOn(AccessibilityConsent& consent, int timeoutMs = 1000);

    /// Emitted with the new value whenever it changes, here or elsewhere.
    const Signal<bool>& changed() const { return changed_; }

    /// The "glib-2.0/schemas" folders of the data directories in the environment.
    static std::vector<std::filesystem::path> schemaDirectories();

private Q_SLOTS:
    void propertiesChanged(const QDBusMessage& message);

private:
    void switchLauncherOn(int timeoutMs);
    void launcherChanged(bool running);
    void note(bool enabled);
    bool hasGnomeSchema() const;

    QDBusConnection bus_;
    std::vector<std::filesystem::path> schemaDirectories_;
    std::optional<bool> enabled_;
    // How many times the value changed, to tell whether something else switched it meanwhile.
    std::uint64_t changes_ = 0;
    // Set while the user is being asked; gone with us.
    std::shared_ptr<bool> asking_ = std::make_shared<bool>(false);
    Emitter<bool> changed_;
};

} // namespace larkvale
