/*
 * Checks the character-set helpers: the four standard sets by name, size and characters at their
 * edges, singleIdeograph on one-character and other strings, and charSetFromText turning free text
 * into a named set. Each test is table-driven or a single call, and no state is shared between
 * tests.
 */
#include <QtTest>

#include "evaluate/charsets.h"

using namespace lingbo;

class TestCharSets : public QObject
{
    Q_OBJECT

private slots:
    void standardSets_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("out");
        // 啊 opens GB2312, 座 closes its first level, 亍 opens the second, 齄 ends it;
        // 矗 is the 3,500th of 通用规范 and 乂 the 3,501st.
        QTest::newRow("GB2312") << 0 << "GB2312" << 6763 << "啊座亍齄"
                                << "乂𠀀";
        QTest::newRow("GB2312 level 1") << 1 << "GB2312一级" << 3755 << "啊座"
                                        << "亍齄";
        QTest::newRow("通用规范") << 2 << "通用规范" << 8105 << "一矗乂"
                                  << "齄𠀀";
        QTest::newRow("通用规范 level 1") << 3 << "通用规范一级" << 3500 << "一矗"
                                          << "乂";
    }
    void standardSets()
    {
        QFETCH(int, which);
        QFETCH(QString, name);
        QFETCH(int, size);
        QFETCH(QString, in);
        QFETCH(QString, out);
        // The row's index into standardCharSets() fixes the order of the four sets.
        const CharSet &set = standardCharSets().at(which);
        QCOMPARE(set.name, name);
        QCOMPARE(set.chars.size(), size);
        // toUcs4 makes 𠀀, a surrogate pair, one code point, matching how the set stores
        // characters.
        for (const uint c : in.toUcs4())
            QVERIFY2(set.chars.contains(c), qPrintable(QString::fromUcs4(&c, 1)));
        for (const uint c : out.toUcs4())
            QVERIFY2(!set.chars.contains(c), qPrintable(QString::fromUcs4(&c, 1)));
    }

    void ideographs_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<uint>("single");
        QTest::newRow("basic") << "字" << 0x5B57u;
        QTest::newRow("extension A") << "㐀" << 0x3400u;
        // A character outside the BMP still counts as one, although it takes two UTF-16 units.
        QTest::newRow("extension B, a surrogate pair") << "𠀀" << 0x20000u;
        QTest::newRow("extension J") << QString::fromUcs4(U"\U000323B0") << 0x323B0u;
        // Every case that is not exactly one ideograph expects 0, including two ideographs, latin,
        // 〇, a compatibility ideograph, a lone surrogate and the empty string.
        QTest::newRow("two characters") << "字字" << 0u;
        QTest::newRow("a word of two") << "工作" << 0u;
        QTest::newRow("latin") << "a" << 0u;
        QTest::newRow("ideographic zero") << "〇" << 0u;
        QTest::newRow("compatibility ideograph") << QString(QChar(0xF900)) << 0u;
        QTest::newRow("lone high surrogate") << QString(QChar(0xD840)) << 0u;
        QTest::newRow("empty") << "" << 0u;
    }
    void ideographs()
    {
        QFETCH(QString, text);
        QFETCH(uint, single);
        QCOMPARE(singleIdeograph(text), single);
    }

    void setFromText()
    {
        // Only ideographs are kept. Commas, spaces, CRLF, "a" and "1" are dropped, and 工 appears
        // twice but is stored once.
        const CharSet s = charSetFromText("mine", "工作,工\n𠀀 a1\r\n");
        QCOMPARE(s.name, QStringLiteral("mine"));
        QCOMPARE(s.chars, (QSet<uint>{0x5DE5, 0x4F5C, 0x20000}));
    }
};

QTEST_GUILESS_MAIN(TestCharSets)
#include "testcharsets.moc"
