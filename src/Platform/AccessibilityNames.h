#pragma once

#include <string_view>

// The names the accessibility interface speaks in. Adapters translate their desktop's own
// roles, attributes and events into these, so collection reads the same names everywhere.
namespace larkvale::AccessibilityNames {

// Attributes.
inline constexpr std::string_view focusedWindow = "AXFocusedWindow";
inline constexpr std::string_view focusedUIElement = "AXFocusedUIElement";
inline constexpr std::string_view numberOfCharacters = "AXNumberOfCharacters";
inline constexpr std::string_view title = "AXTitle";
/// The address of the document a window shows (a file, or a page in a browser).
inline constexpr std::string_view document = "AXDocument";
/// The address of a web area's page.
inline constexpr std::string_view url = "AXURL";
inline constexpr std::string_view role = "AXRole";
/// A finer kind within the role: a password entry is a text field of subrole
/// secureTextFieldRole.
inline constexpr std::string_view subrole = "AXSubrole";
inline constexpr std::string_view parent = "AXParent";
inline constexpr std::string_view children = "AXChildren";
/// Settable exactly when the element takes typing.
inline constexpr std::string_view value = "AXValue";
/// Set to true to make an application that builds its accessibility tree only on demand
/// build it now.
inline constexpr std::string_view manualAccessibility = "AXManualAccessibility";

// Notifications.
inline constexpr std::string_view focusedWindowChanged = "AXFocusedWindowChanged";
inline constexpr std::string_view focusedUIElementChanged = "AXFocusedUIElementChanged";
inline constexpr std::string_view titleChanged = "AXTitleChanged";

// Roles. An adapter gives every element the nearest of these; an element it cannot place
// gets a role of its own that starts with "AX" (it then counts as content).
inline constexpr std::string_view textAreaRole = "AXTextArea";
inline constexpr std::string_view textFieldRole = "AXTextField";
inline constexpr std::string_view comboBoxRole = "AXComboBox";
inline constexpr std::string_view searchFieldRole = "AXSearchField";
inline constexpr std::string_view webAreaRole = "AXWebArea";
inline constexpr std::string_view scrollAreaRole = "AXScrollArea";
inline constexpr std::string_view groupRole = "AXGroup";
inline constexpr std::string_view imageRole = "AXImage";
inline constexpr std::string_view staticTextRole = "AXStaticText";
inline constexpr std::string_view listRole = "AXList";
inline constexpr std::string_view buttonRole = "AXButton";
inline constexpr std::string_view checkBoxRole = "AXCheckBox";
inline constexpr std::string_view radioButtonRole = "AXRadioButton";
inline constexpr std::string_view popUpButtonRole = "AXPopUpButton";
inline constexpr std::string_view tableRole = "AXTable";
inline constexpr std::string_view outlineRole = "AXOutline";
inline constexpr std::string_view rowRole = "AXRow";
inline constexpr std::string_view sliderRole = "AXSlider";
inline constexpr std::string_view toolbarRole = "AXToolbar";
inline constexpr std::string_view tabGroupRole = "AXTabGroup";
inline constexpr std::string_view menuRole = "AXMenu";
inline constexpr std::string_view menuItemRole = "AXMenuItem";
inline constexpr std::string_view menuBarRole = "AXMenuBar";
inline constexpr std::string_view windowRole = "AXWindow";
inline constexpr std::string_view applicationRole = "AXApplication";
/// A password entry, as subrole of a text field (or as its role): its text is never counted.
inline constexpr std::string_view secureTextFieldRole = "AXSecureTextField";

} // namespace larkvale::AccessibilityNames
