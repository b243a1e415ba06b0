/*
 * Decides where the data folders live and applies that choice. dataPlaceInputs gathers the
 * environment and folders. chooseDataPlace tests them in turn: override or portable layout, then
 * the current folder, then a user folder seeded from the share, then the read-only share.
 * useDataPlace hands the folder to setDataRoot and setDataReadOnly, and the two message functions
 * describe only a ReadOnlyShare result.
 */
#include "userdata.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cerrno>

#include "datafolders.h"
#include "seeding.h"

namespace lingbo
{

namespace
{

bool holdsContestants(const QString &folder)
{
    // An empty folder answers false rather than testing "/" joined with the contestant folder.
    return !folder.isEmpty() && QFileInfo(folder + QLatin1Char('/') + kContestantFolder).isDir();
}

QString reasonInChinese(const DataPlaceChoice &c)
{
    // Error 0 comes only from the branch with no user folder; errno values not listed fall back to
    // the seeding problem text.
    switch (c.error) {
    case 0:
        return QStringLiteral("没有设置主文件夹 HOME");
    case EACCES:
    case EPERM:
        return QStringLiteral("没有写入权限");
    case EROFS:
        return QStringLiteral("所在磁盘只读");
    case ENOTDIR:
    case EEXIST:
        return QStringLiteral("路径上已有同名文件");
    case ENOSPC:
        return QStringLiteral("磁盘已满");
    default:
        return c.problem;
    }
}

} // namespace

#ifndef LINGBO_SHARE_FROM_BIN
#define LINGBO_SHARE_FROM_BIN "../share/lingbo"
#endif

DataPlaceInputs dataPlaceInputs()
{
    const QString shareFromBin = QStringLiteral(LINGBO_SHARE_FROM_BIN);
    DataPlaceInputs in;
    in.programDir = QCoreApplication::applicationDirPath();
    in.overridden = qEnvironmentVariable("LINGBO_PROGRAM_DIR");
    in.currentDir = QDir::currentPath();
    // With the executable in /usr/bin and the default relative path, cleanPath folds the ".." to
    // give /usr/share/lingbo.
    in.shareDir = QDir::cleanPath(in.programDir + QLatin1Char('/') + shareFromBin);
    in.userDataHome = qEnvironmentVariable("XDG_DATA_HOME");
    in.home = qEnvironmentVariable("HOME");
    return in;
}

QString userDataFolder(const QString &userDataHome, const QString &home)
{
    // A relative $XDG_DATA_HOME is invalid and ignored, as the base-directory rules say.
    if (QDir::isAbsolutePath(userDataHome))
        return QDir::cleanPath(userDataHome + QStringLiteral("/lingbo"));
    if (QDir::isAbsolutePath(home))
        return QDir::cleanPath(home + QStringLiteral("/.local/share/lingbo"));
    return QString();
}

DataPlaceChoice chooseDataPlace(const DataPlaceInputs &in)
{
    DataPlaceChoice c;
    // Tested before the current folder, so a portable program started elsewhere never moves to the
    // current folder.
    if (!in.overridden.isEmpty() || holdsContestants(in.programDir) ||
        !holdsContestants(in.shareDir))
        return c;
    if (holdsContestants(in.currentDir)) {
        c.place = DataPlace::CurrentFolder;
        c.folder = QDir(in.currentDir).absolutePath();
        return c;
    }
    c.userFolder = userDataFolder(in.userDataHome, in.home);
    if (c.userFolder.isEmpty()) {
        c.place = DataPlace::ReadOnlyShare;
        c.folder = in.shareDir;
        c.problem = QStringLiteral("neither HOME nor XDG_DATA_HOME names a folder");
        return c;
    }
    // Seeding runs on every start that reaches here; its added and notes lists are kept even when
    // the folder proves unusable.
    const SeedResult seeded = seedDataFolder(in.shareDir, c.userFolder);
    c.added = seeded.added;
    c.notes = seeded.notes;
    if (!seeded.usable) {
        c.place = DataPlace::ReadOnlyShare;
        c.folder = in.shareDir;
        c.problem = seeded.problem;
        c.error = seeded.error;
        return c;
    }
    c.place = DataPlace::UserFolder;
    c.folder = c.userFolder;
    return c;
}

void useDataPlace(const DataPlaceChoice &choice, bool moveIntoFolder)
{
    if (choice.place == DataPlace::Portable)
        return;
    // lingbo-cli in a folder holding the data folders works as it always has.
    if (choice.place == DataPlace::CurrentFolder && !moveIntoFolder)
        return;
    // For ReadOnlyShare the root is the share itself, so reads find the sample data while the flag
    // keeps the settings in memory.
    setDataRoot(choice.folder);
    setDataReadOnly(choice.place == DataPlace::ReadOnlyShare);
    if (moveIntoFolder)
        QDir::setCurrent(choice.folder);
}

QString dataPlaceWarning(const DataPlaceChoice &choice, const QString &program)
{
    if (choice.place != DataPlace::ReadOnlyShare)
        return QString();
    return QStringLiteral("%1: cannot make the data folder %2 (%3): working read-only from %4, "
                          "nothing is saved\n")
        .arg(program,
             choice.userFolder.isEmpty() ? QStringLiteral("~/.local/share/lingbo")
                                         : choice.userFolder,
             choice.problem, choice.folder);
}

QString dataPlaceMessage(const DataPlaceChoice &choice)
{
    if (choice.place != DataPlace::ReadOnlyShare)
        return QString();
    return QStringLiteral("无法建立数据文件夹 %1（%2）。\n"
                          "本次只读使用 %3 中的自带数据：设置与转换的码表都不会保存。")
        .arg(choice.userFolder.isEmpty() ? QStringLiteral("~/.local/share/lingbo")
                                         : choice.userFolder,
             reasonInChinese(choice), choice.folder);
}

} // namespace lingbo
