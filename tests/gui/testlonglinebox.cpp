// The panels' result box: a very long line is cut where the box would wrap it.
#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

#include "mainwindow/longlinebox.h"

namespace
{

// A key sequence as a race writes it: codes of one to four keys, some ending in
// the space key _, blanks between them; a long word without a break, a few
// characters beyond the BMP and some Chinese text the tables could not type among
// them.
QString keySequence(int size)
{
    quint32 r = 7;
    const auto next = [&r] { return (r = r * 1664525u + 1013904223u) >> 9; };
    QString s;
    while (s.size() < size) {
        const int keys = 1 + int(next() % 4);
        for (int k = 0; k < keys; ++k)
            s += QChar('a' + int(next() % 26));
        if (next() % 3 == 0)
            s += QLatin1Char('_');
        if (next() % 500 == 0)
            s += QStringLiteral("𠀀");
        if (next() % 300 == 0)
            s += QStringLiteral("，的");
        if (next() % 50 == 0)
            s += QStringLiteral(", "); // no break before the comma by the rules, but the box may

        s += QLatin1Char(' ');
    }
    s.insert(size / 2, QString(300, QLatin1Char('x')));
    return s;
}

// Where each visual line of the box starts, as positions in `text`.
QVector<int> wrapsOf(QTextEdit &box)
{
    box.document()->documentLayout()->documentSize(); // lays the whole text out
    QVector<int> starts;
    int offset = 0;
    for (QTextBlock b = box.document()->begin(); b.isValid(); b = b.next()) {
        for (int i = 0; i < b.layout()->lineCount(); ++i)
            starts << offset + b.layout()->lineAt(i).textStart();
        offset += b.length() - 1; // the cut is no character of the text
    }
    return starts;
}

} // namespace

class TestLongLineBox : public QObject
{
    Q_OBJECT

private slots:
    void shortOrManyLinesAsSetText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("short") << QStringLiteral("zg_ r_");
        QTest::newRow("long with line ends") << keySequence(5000).replace(100, 1, "\n");
        QTest::newRow("rich text") << QStringLiteral("<b>x</b>") + keySequence(5000);
    }

    void shortOrManyLinesAsSetText()
    {
        QFETCH(QString, text);
        LongLineBox box, plain;
        box.showText(text);
        plain.setText(text);
        QCOMPARE(box.toHtml(), plain.toHtml());
    }

    // Cut or whole, the line wraps at the same places, and copies whole.
    void cutWhereTheBoxWraps()
    {
        const QString line = keySequence(30000);
        LongLineBox box;
        QTextEdit whole;
        for (QTextEdit *b : {static_cast<QTextEdit *>(&box), &whole}) {
            b->resize(391, 111);
            b->setReadOnly(true);
            b->show();
            QVERIFY(QTest::qWaitForWindowExposed(b));
        }
        box.showText(line);
        whole.setText(line);
        QCOMPARE(box.toPlainText().remove(QLatin1Char('\n')), line);
        const QVector<int> cut = wrapsOf(box), wrapped = wrapsOf(whole);
        QCOMPARE(cut.size(), box.document()->blockCount()); // no cut paragraph wraps again
        QCOMPARE(cut, wrapped);

        box.selectAll();
        box.copy();
        QCOMPARE(QApplication::clipboard()->text(), line);
    }

    void cutAgainWhenWider()
    {
        const QString line = keySequence(20000);
        LongLineBox box;
        box.resize(391, 111);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        box.showText(line);
        const int narrow = box.document()->blockCount();
        box.resize(700, 111);
        QTRY_VERIFY(box.document()->blockCount() < narrow);
        QCOMPARE(wrapsOf(box).size(), box.document()->blockCount());
        QCOMPARE(box.toPlainText().remove(QLatin1Char('\n')), line);
    }

    // Both panels at once: each box gets its own line, cut for its own width.
    void twoBoxesSideBySide()
    {
        LongLineBox wide, narrow;
        wide.resize(600, 111);
        narrow.resize(300, 111);
        for (LongLineBox *box : {&wide, &narrow}) {
            box->show();
            QVERIFY(QTest::qWaitForWindowExposed(box));
        }
        const QString a = keySequence(8000), b = keySequence(9000).toUpper();
        LongLineBox::showTexts({{&wide, a}, {&narrow, b}});
        QCOMPARE(wide.toPlainText().remove(QLatin1Char('\n')), a);
        QCOMPARE(narrow.toPlainText().remove(QLatin1Char('\n')), b);
        QCOMPARE(wrapsOf(wide).size(), wide.document()->blockCount());
        QCOMPARE(wrapsOf(narrow).size(), narrow.document()->blockCount());
        QVERIFY(wide.document()->blockCount() < narrow.document()->blockCount());
    }

    void cutAgainForAnotherFont()
    {
        const QString line = keySequence(20000);
        LongLineBox box;
        box.resize(391, 111);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        box.showText(line);
        const int before = box.document()->blockCount();
        QFont bigger = box.font();
        bigger.setPointSizeF(bigger.pointSizeF() * 1.5);
        box.setFont(bigger);
        QTRY_VERIFY(box.document()->blockCount() > before);
        QCOMPARE(wrapsOf(box).size(), box.document()->blockCount());
        QCOMPARE(box.toPlainText().remove(QLatin1Char('\n')), line);
    }

    // Any other text set afterwards, such as a detail view, is shown and copied as is.
    void otherTextEndsTheCut()
    {
        LongLineBox box;
        box.showText(keySequence(5000));
        box.setText(QStringLiteral("a\nb"));
        box.selectAll();
        box.copy();
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("a\nb"));
    }
};

QTEST_MAIN(TestLongLineBox)
#include "testlonglinebox.moc"
