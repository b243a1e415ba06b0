#include "article.h"

#include <QFile>
#include <QTextCodec>

#include <bitset>

#include "codetable.h"
#include "text/textdecode.h"

static void initCoreResources()
{
    Q_INIT_RESOURCE(core);
}

namespace lingbo
{

QString normaliseArticle(const QString &boxText)
{
    // What simplified() and removing the blanks leave: every whitespace unit gone.
    // In one pass over a table of them: long articles come through here.
    static const std::bitset<65536> space = [] {
        std::bitset<65536> b;
        for (uint c = 0; c < 65536; ++c)
            b.set(c, QChar(char16_t(c)).isSpace());
        return b;
    }();
    if (boxText.isEmpty())
        return boxText;
    QString out(boxText.size(), Qt::Uninitialized);
    QChar *o = out.data();
    for (QChar c : boxText) {
        if (!space.test(c.unicode()))
            *o++ = c;
    }
    out.truncate(int(o - out.constData()));
    return out;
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
