// The compiled-in data: exact content, encoding and line ends.
#include <QFile>
#include <QtTest>

#include "race/article.h"
#include "race/codetable.h"

using namespace lingbo;

class TestResources : public QObject
{
    Q_OBJECT

    static QByteArray raw(const QString &name)
    {
        // The resource path is only readable after this call; a failed open yields empty bytes,
        // which then fail the checks below.
        coreResourceText(name); // registers the resources
        QFile f(name);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private slots:
    void hanziSetIsExact()
    {
        const QByteArray bytes = raw(QStringLiteral(":/image/汉字.txt"));
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
        // The file holds one CRLF-terminated line per character, 27534 lines.
        QCOMPARE(bytes.count("\r\n"), 27534);
        QVERIFY(bytes.endsWith("\r\n"));

        // The expected set is built from 0x3007, two ranges minus the listed holes, and two listed
        // groups, and must itself reach 27534 before it is compared with the loaded text.
        QSet<uint> expected{0x3007};
        const QSet<uint> holes{
            0x3447, 0x3473, 0x359E, 0x360E, 0x361A, 0x3918, 0x396E, 0x39CF, 0x39D0, 0x39DF, 0x3A73,
            0x3B4E, 0x3C6E, 0x3CE0, 0x4056, 0x415F, 0x4337, 0x43AC, 0x43B1, 0x43DD, 0x44D6, 0x464C,
            0x4661, 0x4723, 0x4729, 0x477C, 0x478D, 0x4947, 0x497A, 0x497D, 0x4982, 0x4983, 0x4985,
            0x4986, 0x499B, 0x499F, 0x49B6, 0x49B7, 0x4C77, 0x4C9F, 0x4CA0, 0x4CA1, 0x4CA2, 0x4CA3,
            0x4D13, 0x4D14, 0x4D15, 0x4D16, 0x4D17, 0x4D18, 0x4D19, 0x4DAE};
        for (uint c = 0x3400; c <= 0x4DB5; ++c)
            if (!holes.contains(c))
                expected.insert(c);
        for (uint c = 0x4E00; c <= 0x9FA5; ++c)
            expected.insert(c);
        for (uint c = 0xE815; c <= 0xE864; ++c)
            expected.insert(c);
        for (uint c : {0xF92C, 0xF979, 0xF995, 0xF9E7, 0xF9F1, 0xFA0C, 0xFA0D,
                       0xFA0E, 0xFA0F, 0xFA11, 0xFA13, 0xFA14, 0xFA18, 0xFA1F,
                       0xFA20, 0xFA21, 0xFA23, 0xFA24, 0xFA27, 0xFA28, 0xFA29})
            expected.insert(c);
        QCOMPARE(expected.size(), 27534);

        QSet<uint> actual;
        // Only line feeds are skipped, so a carriage return left in the loaded text would make the
        // two sets differ.
        for (QChar c : hanziResourceText())
            if (c != QLatin1Char('\n'))
                actual.insert(c.unicode());
        QCOMPARE(actual, expected);
        QCOMPARE(hanziSet().size(), 27535); // the line feed is a member too
    }

    void forcedTableIsExact()
    {
        const QByteArray bytes = raw(QStringLiteral(":/image/强制转换.txt"));
        // 73 lines give 73 rows; indexes 0, 52, 61, 62, 65, 71 and 72 pin where letters, digits,
        // arrow-wrapped marks and the two slashes sit in file order.
        QCOMPARE(bytes.count("\r\n"), 73);
        QVERIFY(bytes.contains("\xA1\xFD;\xA1\xFD")); // ↓ in GBK
        const CodeTable &t = forcedTable();
        QCOMPARE(t.size(), 73);
        QCOMPARE(t.word(0), QStringView(u"a"));
        QCOMPARE(t.word(52), QStringView(u"1"));
        QCOMPARE(t.word(61), QStringView(u"0"));
        QCOMPARE(t.code(62), QStringView(u"↓;↓"));
        QCOMPARE(t.code(65), QStringView(u"↓.↓"));
        QCOMPARE(t.word(71), QStringView(u"\\"));
        QCOMPARE(t.word(72), QStringView(u"/"));
    }

    void normalisation()
    {
        // Normalising drops ASCII spaces, tabs, line feeds, carriage returns and the ideographic
        // space U+3000, joining lines with no separator; text made only of these becomes empty.
        QCOMPARE(normaliseArticle(QStringLiteral("a b\n c")), QStringLiteral("abc"));
        QCOMPARE(normaliseArticle(QStringLiteral(" \t\n\u3000 ")), QString());
        QCOMPARE(normaliseArticle(QStringLiteral("中文\r\n第二行")), QStringLiteral("中文第二行"));
    }
};

QTEST_GUILESS_MAIN(TestResources)
#include "testresources.moc"
