#pragma once

#include <functional>
#include <string_view>

class QWidget;

namespace larkvale {

class AppContainer;
class ViewEnvironment;

/// Makes each page's view over the container's models: the one place the window code asks
/// for a page, so a page is built only when it is first shown.
namespace PageViews {

/// Opens one of the program's windows by its identifier.
using OpenWindow = std::function<void(std::string_view identifier)>;

QWidget* activity(AppContainer& container, ViewEnvironment& environment);
QWidget* trends(AppContainer& container, ViewEnvironment& environment);
QWidget* stats(AppContainer& container, ViewEnvironment& environment);
QWidget* settings(AppContainer& container, OpenWindow openWindow, ViewEnvironment& environment);
QWidget* account(AppContainer& container, ViewEnvironment& environment);
QWidget* accountFooter(AppContainer& container, ViewEnvironment& environment);
QWidget* accountUpsellBanner(AppContainer& container, ViewEnvironment& environment);
/// `dismiss` closes the page's window.
QWidget* reportProblem(AppContainer& container, std::function<void()> dismiss,
                       ViewEnvironment& environment);
/// `dismiss` closes the page's window; `onClose` runs whenever the page goes away.
QWidget* pastDayPreview(AppContainer& container, std::function<void()> dismiss,
                        std::function<void()> onClose, ViewEnvironment& environment);

} // namespace PageViews

} // namespace larkvale
