#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>
#include <QTest>

#include "driver/racedriver.h"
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

// The bytes of a file, empty when it cannot be read.
inline QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A table from rows written as "word\tcode".
inline CodeTable table(const QStringList &rows)
{
    return CodeTable(rows.join(QLatin1Char('\n')) + QLatin1Char('\n'));
}

// A random text of minLength to maxLength characters of `alphabet`.
inline QString pick(QRandomGenerator &g, const QString &alphabet, int minLength, int maxLength)
{
    QString s;
    const int n = minLength + int(g.bounded(maxLength - minLength + 1));
    for (int i = 0; i < n; ++i)
        s += alphabet[int(g.bounded(alphabet.size()))];
    return s;
}

// Both sides of `setup` given 25 random rows (words of 一 to 六 sharing characters, codes
// of up to four keys, some empty, some holding 2 and _) and random options: small
// tables where many routes tie and codes run into each other.
inline void randomEntrants(QRandomGenerator &g, RaceSetup &setup)
{
    for (Entrant *e : {&setup.champion, &setup.challenger}) {
        QStringList rows;
        for (int i = 0; i < 25; ++i)
            rows << pick(g, QStringLiteral("一二三四五六"), 1, 3) + QLatin1Char('\t') +
                        pick(g, QStringLiteral("abce_;'2"), 0, 4);
        e->table = table(rows);
        e->open = true;
        e->options = {g.bounded(4) == 0, g.bounded(2) == 0};
    }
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
