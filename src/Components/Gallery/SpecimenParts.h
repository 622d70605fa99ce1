#pragma once

class QString;
class QVBoxLayout;
class QWidget;

namespace larkvale {

class TextLabel;
class ViewEnvironment;

namespace specimen {

/// A sheet's column of specimens: 16 px around (the top may differ), `spacing` between.
QVBoxLayout* column(QWidget& widget, int spacing, int top = 16);

/// The name of a group of specimens, in capitals.
TextLabel* heading(const ViewEnvironment& environment, const QString& value);

/// A specimen's note, under it.
TextLabel* caption(const ViewEnvironment& environment, const QString& value);

} // namespace specimen

} // namespace larkvale
