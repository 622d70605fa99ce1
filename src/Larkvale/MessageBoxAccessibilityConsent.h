#pragma once

#include "Platform/AccessibilityConsent.h"

#include <QPointer>

class QMessageBox;

namespace larkvale {

/// Asks with one of the desktop's message boxes, in front of the program's other windows,
/// whether to switch on the desktop's assistive technologies. The box does not block: the
/// answer comes when the user presses a button or closes it.
class MessageBoxAccessibilityConsent final : public AccessibilityConsent {
public:
    static constexpr const char* title = "Turn on assistive technologies?";
    static constexpr const char* explanation =
        "Larkvale adds window titles, sites, documents and the focused element to your "
        "timeline through the desktop's accessibility interface, which is off now.\n\n"
        "Turning it on switches on the desktop's \u201Cassistive technologies\u201D setting "
        "for all your applications. Larkvale only reads the focused app's window, never what "
        "you type or what's on screen.\n\n"
        "Applications that were already open may need a restart before Larkvale sees what "
        "they show.";
    static constexpr const char* turnOn = "Turn On";
    static constexpr const char* notNow = "Not Now";

    ~MessageBoxAccessibilityConsent() override;

    void ask(Answer answer) override;

    /// The box while it is shown, for tests.
    QMessageBox* box() const;

private:
    QPointer<QMessageBox> box_;
};

} // namespace larkvale
