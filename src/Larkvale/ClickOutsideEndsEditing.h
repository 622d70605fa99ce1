#pragma once

class QObject;
class QWidget;

namespace larkvale {

/// Ends text editing when the user clicks anywhere in a window outside a text field: the
/// focused field loses the focus, which ends its edit. The click itself always goes on to
/// where it was aimed.
namespace ClickOutsideEndsEditing {

/// Watches the application's clicks; a second call does nothing.
void install();

/// Whether `widget` takes typed text (a line edit, a text area, an editable spin box).
bool isTextInput(const QWidget* widget);

} // namespace ClickOutsideEndsEditing

} // namespace larkvale
