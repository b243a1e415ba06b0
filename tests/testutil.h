#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <QTest>

#include "race/codetable.h"
#include "race/raceengine.h"

namespace lingbo::test
{

// The one file writer of the tests: replaces the file whole, making its folders.
inline bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// A table from rows written as "word\tcode".
inline CodeTable table(const QStringList &rows)
{
    return CodeTable(rows.join(QLatin1Char('\n')) + QLatin1Char('\n'));
}

// A side input with the compiled-in resources, the given table and symbol file.
inline SideInput side(const QString &article, const CodeTable *t, const CodeTable *symbols,
                      SideOptions opt = {}, double rate = 10)
{
    SideInput in = SideInput::withResources();
    in.article = article;
    in.table = t;
    in.symbols = symbols;
    in.options = opt;
    in.rate = rate;
    return in;
}

} // namespace lingbo::test
