#include "Larkvale/MessageBoxInstallAlerts.h"

#include "Components/Views/QtText.h"
#include "Larkvale/FrontMessageBox.h"
#include "Larkvale/InstallLocation.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace larkvale {

namespace {

void prepareAlert(QMessageBox& box, std::string_view message, const std::string& informativeText) {
    box.setTextFormat(Qt::PlainText);
    box.setIcon(QMessageBox::NoIcon);
    box.setWindowTitle(QApplication::applicationDisplayName());
    box.setText(qText(message));
    box.setInformativeText(QString::fromStdString(informativeText));
    // Launch may come before any window: the question must not hide behind others.
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
}

} // namespace

void MessageBoxInstallAlerts::prepareQuestion(QMessageBox& box) {
    prepareAlert(box, InstallLocation::moveQuestion, std::string(InstallLocation::moveExplanation));
    QPushButton* move = box.addButton(qText(InstallLocation::moveButton), QMessageBox::AcceptRole);
    box.addButton(qText(InstallLocation::notNowButton), QMessageBox::RejectRole);
    box.setDefaultButton(move);
}

void MessageBoxInstallAlerts::prepareFailure(QMessageBox& box, const std::string& informativeText) {
    prepareAlert(box, InstallLocation::moveFailedMessage, informativeText);
    box.setStandardButtons(QMessageBox::Ok);
}

bool MessageBoxInstallAlerts::confirmMove() {
    QMessageBox box;
    prepareQuestion(box);
    execInFront(box);
    return box.clickedButton() != nullptr &&
           box.buttonRole(box.clickedButton()) == QMessageBox::AcceptRole;
}

void MessageBoxInstallAlerts::moveFailed(const std::string& informativeText) {
    QMessageBox box;
    prepareFailure(box, informativeText);
    execInFront(box);
}

} // namespace larkvale
