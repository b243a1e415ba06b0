/*
 * Checks the tab-separated tally report, ranked by count, and the named slots a report can be
 * stored in. rankedTallyReport turns a list into lines of name, TAB and count; ReportSlots keeps a
 * built report under the slot name it was given.
 */
#include <QtTest>

#include "views/tallyreport.h"

using namespace lingbo;

class TestTallyReport : public QObject
{
    Q_OBJECT

private slots:
    void ranksStablyByCount()
    {
        // Ties and duplicates: a and c both have 2 and keep their input order, and the two
        // identical rows each get a line. The unnamed entry drops out even though its 9 is the
        // highest count. The zero count is kept, last.
        const TallyList list = {{QStringLiteral("a\tx"), 2}, {QStringLiteral("b\ty"), 5},
                                {QStringLiteral("c\tz"), 2}, {QString(), 9},
                                {QStringLiteral("d\tw"), 0}, {QStringLiteral("的\td"), 3},
                                {QStringLiteral("的\td"), 3}};
        QCOMPARE(rankedTallyReport(list),
                 QStringLiteral("b\ty\t5\n的\td\t3\n的\td\t3\na\tx\t2\nc\tz\t2\nd\tw\t0\n"));
        // An empty list yields an empty string, not a lone line end.
        QCOMPARE(rankedTallyReport({}), QString());
    }

    void slots_()
    {
        ReportSlots s;
        const TallyList list = {{QStringLiteral("a"), 1}};
        s.buildTallyReport(list, QStringLiteral("z6"));
        // A build under an unknown slot name stores nothing, so slot("nope") below stays empty.
        s.buildTallyReport(list, QStringLiteral("nope"));
        QCOMPARE(s.slot(QStringLiteral("z6")), QStringLiteral("a\t1\n"));
        // A known slot that was never built reads back empty.
        QCOMPARE(s.slot(QStringLiteral("k6")), QString());
        QCOMPARE(s.slot(QStringLiteral("nope")), QString());
    }
};

QTEST_GUILESS_MAIN(TestTallyReport)
#include "testtallyreport.moc"
