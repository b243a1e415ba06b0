/*
 * Checks how raw file bytes become text: a byte-order mark picks UTF-8, UTF-16 or UTF-32, and GBK
 * is taken when there is no mark. Also checks line-end normalising and splitting, the
 * tab-separated code table and the contestant name taken from a path. Data rows pair input bytes
 * with the expected string, and decodes() runs once per row.
 */
#include <QTextCodec>
#include <QtTest>

#include "race/codetable.h"
#include "text/textdecode.h"

using namespace lingbo;

class TestTextDecode : public QObject
{
    Q_OBJECT

private slots:
    // Fixing the locale codec to UTF-8 keeps the results independent of the machine's locale.
    void initTestCase() { QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8")); }

    void decodes_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        const QString zh = QStringLiteral("中文\tzw");
        QTest::newRow("utf8") << zh.toUtf8() << zh;
        QTest::newRow("utf8 bom") << QByteArray("\xEF\xBB\xBF") + zh.toUtf8() << zh;
        QTextCodec *le = QTextCodec::codecForName("UTF-16LE");
        QTest::newRow("utf16le bom") << QByteArray("\xFF\xFE") + le->fromUnicode(zh) << zh;
        QTextCodec *be = QTextCodec::codecForName("UTF-16BE");
        QTest::newRow("utf16be bom") << QByteArray("\xFE\xFF") + be->fromUnicode(zh) << zh;
        QTextCodec *u32 = QTextCodec::codecForName("UTF-32LE");
        // The explicit length of 4 keeps the two zero bytes, which the plain char* constructor
        // would cut at the first NUL.
        QTest::newRow("utf32le bom") << QByteArray("\xFF\xFE\0\0", 4) + u32->fromUnicode(zh) << zh;
        QTextCodec *gbk = QTextCodec::codecForName("GBK");
        // With no mark the bytes are not valid UTF-8, and the expected text shows that GBK is
        // still recognised.
        QTest::newRow("gbk without bom") << gbk->fromUnicode(zh) << zh;
        // A mark with nothing after it decodes to an empty string, not to a stray character.
        QTest::newRow("bom alone") << QByteArray("\xEF\xBB\xBF") << QString();
    }
    void decodes()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(decodeText(bytes), text);
    }

    void lineEnds()
    {
        // A CR LF pair turns into one LF, not two, and a lone CR becomes LF as well.
        QCOMPARE(normaliseLineEnds(QStringLiteral("a\r\nb\rc\n")), QStringLiteral("a\nb\nc\n"));
        QCOMPARE(splitLines(QStringLiteral("a\nb\n")), QStringList({"a", "b"}));
        // An empty line between two others is kept as an empty entry.
        QCOMPARE(splitLines(QStringLiteral("a\n\nb")), QStringList({"a", "", "b"}));
    }

    // A final line end adds no entry; lines without a TAB are skipped; extra
    // fields are ignored; an empty word is kept (it has no effect in the race).
    void tableRows()
    {
        // Four lines give three rows: "no tab" is skipped, so row 1 is "\tx" (empty word) and row
        // 2 is "人\t" (empty code).
        const CodeTable t(QStringLiteral("中\tz\textra\nno tab\n\tx\n人\t\n"));
        QCOMPARE(t.size(), 3);
        QCOMPARE(t.word(0), QStringView(u"中"));
        QCOMPARE(t.code(0), QStringView(u"z"));
        QCOMPARE(t.word(1), QStringView(u""));
        QCOMPARE(t.code(2), QStringView(u""));
    }

    void contestantNames()
    {
        // Both ".txt" endings and the folder part are removed, so more than the last suffix goes.
        QCOMPARE(contestantName(QStringLiteral("参赛输入法/x.txt.txt")), QStringLiteral("x"));
        // An absolute path and digits in the name work the same way, and the digits stay in the
        // name.
        QCOMPARE(contestantName(QStringLiteral("/a/五笔86.txt")), QStringLiteral("五笔86"));
    }
};

QTEST_GUILESS_MAIN(TestTextDecode)
#include "testtextdecode.moc"
