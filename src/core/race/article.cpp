#include "article.h"

#include <QFile>
#include <QTextCodec>

#include "codetable.h"
#include "textdecode.h"

static void initCoreResources()
{
    Q_INIT_RESOURCE(core);
}

namespace lingbo
{

QString normaliseArticle(const QString &boxText)
{
    QString s = boxText.simplified();
    s.remove(QLatin1Char(' '));
    return s;
}

HanziSet::HanziSet(const QString &text)
{
    for (QChar c : text)
        m_bits.set(c.unicode());
}

QString coreResourceText(const QString &resourcePath)
{
    static const bool once = (initCoreResources(), true);
    Q_UNUSED(once);
    QFile file(resourcePath);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return readText(file);
}

const QString &hanziResourceText()
{
    static const QString text = coreResourceText(QStringLiteral(":/image/汉字.txt"));
    return text;
}

const HanziSet &hanziSet()
{
    static const HanziSet set(hanziResourceText());
    return set;
}

const CodeTable &forcedTable()
{
    // Stored in GBK; decoded as such whatever the machine's locale, so that the
    // arrows of ; ' , . never depend on where the program runs.
    static const CodeTable table = [] {
        static const bool once = (initCoreResources(), true);
        Q_UNUSED(once);
        QFile file(QStringLiteral(":/image/强制转换.txt"));
        file.open(QIODevice::ReadOnly);
        QTextCodec *gbk = QTextCodec::codecForName("GB18030");
        return CodeTable(normaliseLineEnds(gbk->toUnicode(file.readAll())));
    }();
    return table;
}

} // namespace lingbo
