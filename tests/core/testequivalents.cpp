/*
 * Checks the key-pair equivalents: a built-in table, and user tables of TAB-separated lines, each
 * holding a two-character pair and a value with at most one decimal, stored and returned in
 * tenths. Lookups are for ordered pairs, a blank stands for the space bar, and a pair not covered
 * returns kUncoveredTenths.
 */
#include <QtTest>

#include "limit/equivalents.h"

using namespace lingbo;

class TestEquivalents : public QObject
{
    Q_OBJECT

private slots:
    void builtInTable()
    {
        const Equivalents &e = Equivalents::builtIn();
        QCOMPARE(e.size(), 2116);
        // 13 tenths is 1.3.
        QCOMPARE(e.tenths(QLatin1Char('a'), QLatin1Char('a')), 13);
        // Order matters, and a blank is the space bar.
        QCOMPARE(e.tenths(QLatin1Char(' '), QLatin1Char('a')), 14);
        QCOMPARE(e.tenths(QLatin1Char('a'), QLatin1Char(' ')), 13);
        QCOMPARE(e.tenths(QLatin1Char(';'), QLatin1Char('\'')), 17);
        // Nothing with the backtick is measured.
        QVERIFY(!e.covers(QLatin1Char('`'), QLatin1Char('a')));
        QCOMPARE(e.tenths(QLatin1Char('`'), QLatin1Char('a')), Equivalents::kUncoveredTenths);
    }

    void parsesUserTables_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("size");
        // A bad line fails the parse, leaving the table empty and an error set; an accepted parse
        // leaves the error empty, and a repeated pair keeps its last value.
        QTest::newRow("crlf and blank lines") << "ab\t1.2\r\n\r\nba\t2\r\n" << true << 2;
        QTest::newRow("later line wins") << "ab\t1.2\nab\t1.9\n" << true << 1;
        QTest::newRow("non-ascii keys") << "中a\t1.1\n" << true << 1;
        QTest::newRow("two decimals") << "ab\t1.25\n" << false << 0;
        QTest::newRow("one key") << "a\t1.2\n" << false << 0;
        QTest::newRow("no value") << "ab\t\n" << false << 0;
        QTest::newRow("negative") << "ab\t-1\n" << false << 0;
    }
    void parsesUserTables()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(int, size);
        Equivalents e;
        QString error;
        QCOMPARE(e.parse(text, &error), ok);
        QCOMPARE(e.size(), size);
        QCOMPARE(error.isEmpty(), ok);
        if (ok && text.startsWith(QLatin1String("ab")))
            QCOMPARE(e.tenths(QLatin1Char('a'), QLatin1Char('b')), text.contains("1.9") ? 19 : 12);
        if (ok && text.startsWith(QStringLiteral("中")))
            QCOMPARE(e.tenths(QChar(0x4e2d), QLatin1Char('a')), 11);
    }

    void tenthsAsText()
    {
        // tenthsText writes tenths with one decimal and the sign kept: 12345 gives 1234.5.
        QCOMPARE(tenthsText(0), QStringLiteral("0.0"));
        QCOMPARE(tenthsText(12345), QStringLiteral("1234.5"));
        QCOMPARE(tenthsText(-7), QStringLiteral("-0.7"));
    }
};

QTEST_GUILESS_MAIN(TestEquivalents)
#include "testequivalents.moc"
