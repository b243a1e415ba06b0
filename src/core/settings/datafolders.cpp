#include "datafolders.h"

#include <QCoreApplication>
#include <QDir>

namespace lingbo
{

const QString kContestantFolder = QStringLiteral("参赛输入法");
const QString kArticleFolder = QStringLiteral("自带文本");
const QString kOtherStatsFolder = QStringLiteral("其余统计");

QString contestantPath(const QString &name)
{
    return kContestantFolder + QLatin1Char('/') + name + QStringLiteral(".txt");
}

QString symbolFilePath()
{
    return kContestantFolder + QStringLiteral("/符号文件/符号文件.txt");
}

QString articlePath(const QString &name)
{
    return kArticleFolder + QLatin1Char('/') + name + QStringLiteral(".txt");
}

QString programDir()
{
    const QString overridden = qEnvironmentVariable("LINGBO_PROGRAM_DIR");
    if (!overridden.isEmpty())
        return overridden;
    return QCoreApplication::applicationDirPath();
}

QStringList listedNames(const QString &folder)
{
    QStringList names = QDir(folder).entryList({QStringLiteral("*.txt")}, QDir::NoFilter,
                                               QDir::Name | QDir::IgnoreCase);
    for (QString &name : names)
        name.remove(QStringLiteral(".txt"));
    return names;
}

QStringList programFolderNames(const QString &dataFolder)
{
    return listedNames(programDir() + QLatin1Char('/') + dataFolder);
}

} // namespace lingbo
