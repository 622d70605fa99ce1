#include "Platform/Linux/DesktopFolderRevealer.h"

#include "Platform/Linux/DBusCall.h"
#include "Platform/Linux/DetachedProcess.h"

#include <QDBusMessage>
#include <QFile>
#include <QStringList>
#include <QUrl>
#include <utility>

namespace larkvale {

DesktopFolderRevealer::DesktopFolderRevealer(QDBusConnection bus, std::string opener)
    : bus_(std::move(bus)), opener_(std::move(opener)) {}

std::string DesktopFolderRevealer::fileURI(const std::filesystem::path& folder) {
    return QUrl::fromLocalFile(QFile::decodeName(folder.c_str()))
        .toString(QUrl::FullyEncoded)
        .toStdString();
}

bool DesktopFolderRevealer::showFolder(const std::filesystem::path& folder) {
    const std::string uri = fileURI(folder);
    if (!bus_.isConnected()) {
        return DetachedProcess::start(opener_, {uri});
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        "org.freedesktop.FileManager1", "/org/freedesktop/FileManager1",
        "org.freedesktop.FileManager1", "ShowFolders");
    call << QStringList{QString::fromStdString(uri)} << QString();
    DBusCall::async(bus_, call, &context_, [opener = opener_, uri](const QDBusMessage& reply) {
        if (reply.type() != QDBusMessage::ReplyMessage) {
            DetachedProcess::start(opener, {uri});
        }
    });
    return true;
}

} // namespace larkvale
