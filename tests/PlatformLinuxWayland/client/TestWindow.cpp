// A window for the tests, native Wayland or X11 (QT_QPA_PLATFORM): its application id and
// title come from the command line; it prints "ready" once shown, and answers each command
// on standard input with one line:
//   title <text>   changes the window title; "done"
//   activate       asks the compositor to make the window active; "done"
//   state          "active" or "inactive"
//   id             the native window's id (the X11 window on X11)
//   keys           how many key presses the window has received: the keyboard's focus
#include <QApplication>
#include <QKeyEvent>
#include <QSocketNotifier>
#include <QWidget>
#include <cstdio>
#include <iostream>
#include <string>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: larkvale-wayland-test-window APP_ID TITLE\n");
        return 2;
    }
    QApplication application(argc, argv);
    // The Wayland application id, and the class of WM_CLASS on X11.
    QGuiApplication::setDesktopFileName(QString::fromUtf8(argv[1]));
    QCoreApplication::setApplicationName(QString::fromUtf8(argv[1]));
    // Counts the presses that reach the window, which the compositor sends only to the
    // window with the keyboard's focus.
    class CountingWindow : public QWidget {
    public:
        int keys = 0;

    protected:
        void keyPressEvent(QKeyEvent* event) override {
            ++keys;
            QWidget::keyPressEvent(event);
        }
    } window;
    window.setWindowTitle(QString::fromUtf8(argv[2]));
    window.resize(320, 200);
    window.show();
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        std::string line;
        if (!std::getline(std::cin, line)) {
            QApplication::quit();
            return;
        }
        const char* answer = "done";
        if (line.starts_with("title ")) {
            window.setWindowTitle(QString::fromStdString(line.substr(6)));
        } else if (line == "activate") {
            window.activateWindow();
        } else if (line == "state") {
            answer = window.isActiveWindow() ? "active" : "inactive";
        }
        if (line == "id") {
            std::printf("%llu\n", static_cast<unsigned long long>(window.winId()));
        } else if (line == "keys") {
            std::printf("%d\n", window.keys);
        } else {
            std::printf("%s\n", answer);
        }
        std::fflush(stdout);
    });
    QMetaObject::invokeMethod(
        &window,
        [] {
            std::printf("ready\n");
            std::fflush(stdout);
        },
        Qt::QueuedConnection);
    return QApplication::exec();
}
