#include "Larkvale/FileDialogSaveDialog.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QStandardPaths>
#include <memory>
#include <utility>

namespace larkvale {

FileDialogSaveDialog::FileDialogSaveDialog(QWidget* parent, std::filesystem::path startDirectory)
    : parent_(parent), startDirectory_(std::move(startDirectory)) {}

void FileDialogSaveDialog::chooseDestination(const std::string& suggestedFileName, Chosen chosen) {
    const QString directory =
        startDirectory_.empty()
            ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
            : QFile::decodeName(startDirectory_.c_str());
    auto* dialog = new QFileDialog(parent_.data(), QStringLiteral("Save Today's Data"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setDirectory(directory);
    dialog->selectFile(QString::fromStdString(suggestedFileName));
    if (!parent_) {
        dialog->setWindowModality(Qt::ApplicationModal);
    }
    // Exactly one answer, whichever way the dialog ends.
    auto answer = std::make_shared<Chosen>(std::move(chosen));
    QObject::connect(dialog, &QFileDialog::finished, dialog, [dialog, answer](int result) {
        if (!*answer) {
            return;
        }
        const auto reply = std::exchange(*answer, nullptr);
        const QStringList files = dialog->selectedFiles();
        if (result == QDialog::Accepted && !files.isEmpty()) {
            reply(std::filesystem::path(QFile::encodeName(files.front()).toStdString()));
        } else {
            reply(std::nullopt);
        }
    });
    dialog->open();
}

} // namespace larkvale
