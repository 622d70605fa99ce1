#pragma once

#include "Platform/Accessibility.h"
#include "Platform/AccessibilityConsent.h"
#include "Platform/Linux/AccessibilitySwitch.h"

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <map>
#include <memory>
#include <optional>
#include <set>

class QDBusMessage;

namespace larkvale {

/// The Accessibility of a Linux desktop: AT-SPI2 on the accessibility bus, in the attribute,
/// role and notification names of AccessibilityNames.h.
///
/// An element's identity is the application's connection on the accessibility bus followed
/// by the object path (":1.7/org/a11y/atspi/accessible/3"), the same for the same object
/// every time. "Trusted" means the desktop's accessibility is switched on (AccessibilitySwitch)
/// and its bus is reachable; the prompt asks the user through the consent given, and only on
/// a yes switches it on (applications already running may only notice after a restart).
///
/// What is read: roles (one table maps AT-SPI roles to the role names), names as titles,
/// parents and children, the EDITABLE state as "takes typing", CharacterCount (the text
/// itself never), and the address of documents ("DocURL", else "URI"). A window's
/// "AXDocument" is the outermost document that holds the application's focus inside it, else
/// the window's own. AT-SPI has no focused-element query, so the
/// last element an application reported focused is kept; when none is known, a bounded
/// search under its active window finds one. Every call waits at most the messaging
/// time-out (1 s until set), and this process is never asked about itself.
///
/// Lives on the main thread; observer callbacks come there.
class AtSpiAccessibility final : public Accessibility {
public:
    /// Where each application's focus is, by its connection: the object path of the element
    /// it last reported focused and of the window it last reported activated.
    struct Focus {
        std::map<QString, QString> elements;
        std::map<QString, QString> windows;
    };

    /// `sessionBus` is where the accessibility bus is announced (org.a11y.Bus).
    explicit AtSpiAccessibility(QDBusConnection sessionBus);
    ~AtSpiAccessibility() override;

    bool isProcessTrusted() override;
    /// Without a consent nothing is asked and nothing switched on.
    bool isProcessTrustedWithPrompt() override;
    const Signal<>& trustChanged() const override { return trustChanged_; }
    void setMessagingTimeout(Seconds timeout) override;
    AccessibilityElement applicationElement(std::int32_t processIdentifier) override;
    std::unique_ptr<AccessibilityObserver>
    createObserver(std::int32_t processIdentifier,
                   AccessibilityObserver::Callback callback) override;
    AccessibilityResult<AccessibilityValue> copyAttributeValue(const AccessibilityElement& element,
                                                               std::string_view attribute) override;
    AccessibilityResult<bool> isAttributeSettable(const AccessibilityElement& element,
                                                  std::string_view attribute) override;
    AccessibilityError setAttributeValue(const AccessibilityElement& element,
                                         std::string_view attribute,
                                         const AccessibilityValue& value) override;

    /// Joins the accessibility bus now (which starts it where the session starts it on
    /// demand) rather than at the first question; whether it is reachable.
    bool joinBus() { return accessibilityBus().has_value(); }

    /// Who is asked before the switch is turned on; must outlive this object.
    void setConsent(AccessibilityConsent* consent) { consent_ = consent; }
    AccessibilitySwitch& accessibilitySwitch() { return switch_; }

    /// The role name an AT-SPI role number reads as.
    static std::string roleName(std::uint32_t atspiRole);

private:
    struct Reply;

    std::optional<QDBusConnection> accessibilityBus();
    std::optional<QString> busNameOf(std::int32_t processIdentifier);
    Reply ask(const AccessibilityElement& element, const QString& interface, const QString& method,
              const QList<QVariant>& arguments = {});
    Reply property(const AccessibilityElement& element, const QString& interface,
                   const QString& name);
    AccessibilityResult<std::uint64_t> states(const AccessibilityElement& element);
    AccessibilityResult<AccessibilityValue> focusedWindow(const AccessibilityElement& application);
    AccessibilityResult<AccessibilityValue> focusedElement(const AccessibilityElement& application);
    AccessibilityResult<AccessibilityValue> documentAddress(const AccessibilityElement& element);
    AccessibilityResult<AccessibilityValue> windowDocument(const AccessibilityElement& window);
    /// The document holding the last focused element of the window's application; found
    /// once per focused element.
    std::optional<AccessibilityElement> focusedDocument(const AccessibilityElement& window);

    QDBusConnection sessionBus_;
    AccessibilitySwitch switch_;
    Connection switchConnection_;
    Emitter<> trustChanged_;
    AccessibilityConsent* consent_ = nullptr;
    std::optional<QDBusConnection> accessibilityBus_;
    int timeoutMs_ = 1000;
    std::map<std::int32_t, QString> busNames_;
    std::set<QString> askedBuses_;

    // Processes the registry did not list in this turn of the event loop.
    std::shared_ptr<std::set<std::int32_t>> unlisted_ = std::make_shared<std::set<std::int32_t>>();
    // Kept up to date by the focus tracker while the bus is joined.
    std::shared_ptr<Focus> focus_ = std::make_shared<Focus>();
    struct FocusedDocument {
        QString focus;
        std::string window;
        std::optional<AccessibilityElement> document;
    };
    // By application connection: the document found for its focus, while that focus lasts.
    std::map<QString, FocusedDocument> focusedDocuments_;
    // Hears every application's focus and window changes into focus_ while the bus is joined.
    std::unique_ptr<QObject> focusTracker_;
};

} // namespace larkvale
