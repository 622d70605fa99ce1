#pragma once

#include <QObject>
#include <functional>
#include <memory>

class QWidget;

namespace larkvale {

/// Tells a page's model when the page comes on screen and when it leaves it: shown or
/// hidden by the application (another page chosen, the window opened or closed), and gone
/// while on screen. A minimized window is still where the user left it: its page neither
/// leaves nor comes back. Each appearance is followed by exactly one disappearance.
class PageAppearance : public QObject {
    Q_OBJECT

public:
    /// Watches `page` and lives as its child.
    PageAppearance(QWidget& page, std::function<void()> appeared,
                   std::function<void()> disappeared);
    ~PageAppearance() override;

    /// `model->pageDidAppear()` and `model->pageDidDisappear()`; keeps the model alive as
    /// long as the page.
    template <class Model>
    static PageAppearance* reportTo(QWidget& page, std::shared_ptr<Model> model) {
        return new PageAppearance(
            page, [model] { model->pageDidAppear(); }, [model] { model->pageDidDisappear(); });
    }

    bool isOnScreen() const { return isOnScreen_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setOnScreen(bool onScreen);

    std::function<void()> appeared_;
    std::function<void()> disappeared_;
    bool isOnScreen_ = false;
};

} // namespace larkvale
