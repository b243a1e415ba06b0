/*
 * Builds the texts of the help boxes: the about text, the download box with its link, and the
 * sponsor plea. The download link comes from the build setting: an empty value or one with a
 * scheme is used as it stands. Any other value is a file name. It is looked for beside the program
 * first, and otherwise under the documentation folder relative to the executable. The path found
 * is returned as a file URL, which downloadText escapes into an HTML link.
 */
#include "helptexts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QUrl>
#include <QtGlobal>

#include "settings/datafolders.h"
#include "settings/version.h"

#ifndef LINGBO_DOWNLOAD_URL
// Left empty, downloadUrl returns an empty string, so the link has no target.
#define LINGBO_DOWNLOAD_URL ""
#endif
#ifndef LINGBO_DOC_FROM_BIN
// Taken relative to the executable's folder and joined with slashes on both sides; the joined path
// is cleaned afterwards.
#define LINGBO_DOC_FROM_BIN "../share/doc/lingbo"
#endif

namespace lingbo
{

QString aboutText()
{
    return QStringLiteral("凌波键台v0.34 更新时间:2016-04-23\n"
                          "两种输入法同台赛码：比键数、码长、速度、选重、打词与指法。\n"
                          "右键窗口空白处打开全部命令。\n") +
           QStringLiteral("本版构建：%1，Qt %2（运行于 Qt %3），Font Awesome 图标字体。")
               .arg(programVersion(), QStringLiteral(QT_VERSION_STR),
                    QString::fromLatin1(qVersion()));
}

QString downloadUrl()
{
    const QString setting = QStringLiteral(LINGBO_DOWNLOAD_URL);
    const QUrl url(setting);
    if (!url.scheme().isEmpty() || setting.isEmpty())
        return setting;
    QString file = QDir(programDir()).absoluteFilePath(setting);
    // Installed, the README is with the package's documentation.
    if (!QFileInfo::exists(file))
        file = QDir::cleanPath(QCoreApplication::applicationDirPath() +
                               QStringLiteral("/" LINGBO_DOC_FROM_BIN "/") + setting);
    return QUrl::fromLocalFile(file).toString();
}

QString downloadText(const QDate &today)
{
    // Negative when today comes before the start; a today 30 days after it shows 30.
    const qint64 days = QDate(2015, 9, 8).daysTo(today);
    // The URL is escaped because it goes inside an HTML attribute.
    return QStringLiteral("<a href=\"%1\">凌波键台</a>").arg(downloadUrl().toHtmlEscaped()) +
           QStringLiteral("从2015/09/08至今已经更新<font color='red';><b>") +
           QString::number(days) + QStringLiteral("</b></font>天");
}

QString sponsorText()
{
    return QStringLiteral("如果您认为本软件的质量不错，使用后收获很大，不妨小额赞助我一下，"
                          "让我有动力继续写出高质量的软件。");
}

} // namespace lingbo
