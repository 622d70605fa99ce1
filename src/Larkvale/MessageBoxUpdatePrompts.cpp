#include "Larkvale/MessageBoxUpdatePrompts.h"

#include "Larkvale/FrontMessageBox.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace larkvale {

namespace {

void preparePrompt(QMessageBox& box, const QString& text, const QString& informativeText) {
    box.setTextFormat(Qt::PlainText);
    box.setWindowTitle(QApplication::applicationDisplayName());
    box.setText(text);
    box.setInformativeText(informativeText);
}

} // namespace

bool MessageBoxUpdatePrompts::offerUpdate(const UpdateOffer& offer,
                                          const std::string& currentVersion) {
    QMessageBox box;
    preparePrompt(
        box, QStringLiteral("Larkvale %1 is available").arg(QString::fromStdString(offer.version)),
        QStringLiteral("You have version %1. Download the new version from its page?")
            .arg(QString::fromStdString(currentVersion)));
    QPushButton* open =
        box.addButton(QStringLiteral("Open Download Page"), QMessageBox::AcceptRole);
    box.addButton(QStringLiteral("Not Now"), QMessageBox::RejectRole);
    box.setDefaultButton(open);
    execInFront(box);
    return box.clickedButton() == open;
}

void MessageBoxUpdatePrompts::reportUpToDate(const std::string& currentVersion) {
    QMessageBox box;
    preparePrompt(box, QStringLiteral("Larkvale is up to date"),
                  QStringLiteral("Version %1 is the newest version.")
                      .arg(QString::fromStdString(currentVersion)));
    box.setStandardButtons(QMessageBox::Ok);
    execInFront(box);
}

void MessageBoxUpdatePrompts::reportFailure(const std::string& problem) {
    QMessageBox box;
    preparePrompt(box, QStringLiteral("Could not check for updates"),
                  QString::fromStdString(problem));
    box.setIcon(QMessageBox::Warning);
    box.setStandardButtons(QMessageBox::Ok);
    execInFront(box);
}

} // namespace larkvale
