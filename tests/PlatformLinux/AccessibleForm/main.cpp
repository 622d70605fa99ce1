// A small form for the accessibility tests: a name field, a password field and a button.
// Reads commands on standard input ("focus name|password|save", "type <text>") and answers
// each with a line on standard output once done.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSocketNotifier>
#include <QTimer>
#include <QVBoxLayout>
#include <cstdio>
#include <iostream>
#include <string>
#include <unistd.h>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle("Accessible form");
    auto* name = new QLineEdit(&window);
    name->setAccessibleName("Name");
    auto* password = new QLineEdit(&window);
    password->setAccessibleName("Password");
    password->setEchoMode(QLineEdit::Password);
    auto* save = new QPushButton("Save", &window);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(name);
    layout->addWidget(password);
    layout->addWidget(save);
    save->setFocus();
    window.show();
    window.activateWindow();

    auto answer = [](const std::string& line) {
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    };
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        std::string line;
        if (!std::getline(std::cin, line)) {
            application.quit();
            return;
        }
        if (line == "focus name") {
            name->setFocus();
        } else if (line == "focus password") {
            password->setFocus();
        } else if (line == "focus save") {
            save->setFocus();
        } else if (line.starts_with("type ")) {
            if (auto* field = qobject_cast<QLineEdit*>(QApplication::focusWidget())) {
                field->insert(QString::fromStdString(line.substr(5)));
            }
        }
        answer("done " + line);
    });
    QTimer::singleShot(0, [&] { answer("ready"); });
    return application.exec();
}
