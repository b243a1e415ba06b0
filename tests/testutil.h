#pragma once

#include <QString>
#include <QStringList>
#include <QTest>

#include "race/codetable.h"
#include "race/raceengine.h"

namespace lingbo::test
{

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
