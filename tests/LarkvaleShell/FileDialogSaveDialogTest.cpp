#include "Larkvale/FileDialogSaveDialog.h"

#include "Support/TemporaryDirectory.h"

#include <QApplication>
#include <QFileDialog>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace larkvale {
namespace {

QFileDialog* openDialog() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<QFileDialog*>(widget); dialog && dialog->isVisible()) {
            return dialog;
        }
    }
    return nullptr;
}

TEST(FileDialogSaveDialog, OffersTheSuggestedNameAndAnswersOnceEitherWay) {
    const Support::TemporaryDirectory directory;
    FileDialogSaveDialog saveDialog(nullptr, directory.path());
    std::vector<std::optional<std::filesystem::path>> answers;
    const auto record = [&](std::optional<std::filesystem::path> chosen) {
        answers.push_back(std::move(chosen));
    };

    saveDialog.chooseDestination("larkvale-2025-03-07.jsonl", record);
    QFileDialog* dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
    EXPECT_TRUE(answers.empty()) << "the dialog does not block";
    QMetaObject::invokeMethod(dialog, "accept");
    QApplication::processEvents();

    saveDialog.chooseDestination("larkvale-2025-03-08.jsonl", record);
    dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    dialog->reject();
    QApplication::processEvents();

    EXPECT_EQ(answers, (std::vector<std::optional<std::filesystem::path>>{
                           directory / "larkvale-2025-03-07.jsonl", std::nullopt}));
}

} // namespace
} // namespace larkvale
