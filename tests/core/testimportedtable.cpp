// Candidate order of imported rows: the plain table the converter numbers.
#include <QtTest>

#include "tools/importedtable.h"

using namespace lingbo;

Q_DECLARE_METATYPE(QVector<ImportRow>)

class TestImportedTable : public QObject
{
    Q_OBJECT

private slots:
    void order_data()
    {
        QTest::addColumn<QVector<ImportRow>>("rows");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("skipped");

        QTest::newRow("freq highest first")
            << QVector<ImportRow>{{"人", "w", 5, 0}, {"我", "w", 9, 0}, {"入", "w", 7, 0}}
            << "我\tw\n入\tw\n人\tw\n"
            << 0;
        QTest::newRow("user_freq breaks freq ties")
            << QVector<ImportRow>{{"甲", "a", 3, 0}, {"乙", "a", 3, 8}, {"丙", "a", 3, 2}}
            << "乙\ta\n丙\ta\n甲\ta\n"
            << 0;
        QTest::newRow("full ties keep row order")
            << QVector<ImportRow>{{"日", "a", 0, 0}, {"曰", "a", 0, 0}, {"昌", "aa", 0, 0}}
            << "日\ta\n曰\ta\n昌\taa\n"
            << 0;
        // Codes stay where they first appear; later rows join their code's group.
        QTest::newRow("grouped by first appearance")
            << QVector<ImportRow>{{"的", "d", 1, 0}, {"中", "k", 1, 0}, {"在", "d", 2, 0}}
            << "在\td\n的\td\n中\tk\n"
            << 0;
        QTest::newRow("unusable rows skipped") << QVector<ImportRow>{{"\u3000", "zxaa", 1, 0},
                                                                     {"a b", "ab", 1, 0},
                                                                     {"", "x", 1, 0},
                                                                     {"字", "", 1, 0},
                                                                     {"好", "vb", 1, 0}}
                                               << "好\tvb\n"
                                               << 4;
        QTest::newRow("nothing") << QVector<ImportRow>{} << "" << 0;
    }

    void order()
    {
        QFETCH(QVector<ImportRow>, rows);
        QFETCH(QString, text);
        QFETCH(int, skipped);
        const ImportResult r = plainTable(rows);
        QVERIFY(r.ok());
        QCOMPARE(r.text, text);
        QCOMPARE(r.skipped, skipped);
        QCOMPARE(r.entries, text.count(QLatin1Char('\n')));
    }
};

QTEST_GUILESS_MAIN(TestImportedTable)
#include "testimportedtable.moc"
