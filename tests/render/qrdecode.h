#pragma once

#include <QImage>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

namespace lingbo::test
{

// The texts a real decoder (zbarimg, from zbar-tools) finds in the picture, one per
// code.
inline QStringList decodedQr(const QImage &picture)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("code.png"));
    if (!picture.save(file))
        return {QStringLiteral("<not saved>")};
    QProcess zbar;
    zbar.start(QStringLiteral("zbarimg"),
               {QStringLiteral("--quiet"), QStringLiteral("--raw"), file});
    if (!zbar.waitForFinished(60000))
        return {QStringLiteral("<no answer>")};
    return QString::fromUtf8(zbar.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

} // namespace lingbo::test
