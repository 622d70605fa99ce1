#include "Larkvale/MessageBoxAccessibilityConsent.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace larkvale {

MessageBoxAccessibilityConsent::~MessageBoxAccessibilityConsent() {
    delete box_.data();
}

QMessageBox* MessageBoxAccessibilityConsent::box() const {
    return box_.data();
}

void MessageBoxAccessibilityConsent::ask(Answer answer) {
    if (box_) {
        // Asked again while the question is open: bring it forward; the first asker answers.
        box_->raise();
        box_->activateWindow();
        answer(false);
        return;
    }
    auto* box = new QMessageBox(QApplication::activeWindow());
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setTextFormat(Qt::PlainText);
    box->setIcon(QMessageBox::Information);
    box->setWindowTitle(QApplication::applicationDisplayName());
    box->setText(QString::fromUtf8(title));
    box->setInformativeText(QString::fromUtf8(explanation));
    QPushButton* on = box->addButton(QString::fromUtf8(turnOn), QMessageBox::AcceptRole);
    box->addButton(QString::fromUtf8(notNow), QMessageBox::RejectRole);
    box->setDefaultButton(on);
    box_ = box;
    QObject::connect(box, &QMessageBox::finished, box,
                     [box, on, answer = std::move(answer)] { answer(box->clickedButton() == on); });
    box->open();
    box->raise();
    box->activateWindow();
}

} // namespace larkvale
