// The 码表评测 window on the offscreen platform, opened from the main window.
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTextEdit>
#include <QtTest>

#include <cmath>
#include <memory>

#include "analysis/evaluatewindow.h"
#include "evaluate/evaluationreport.h"
#include "gui/mainwindow/fixture.h"
#include "mainwindow/velmo.h"

using namespace lingbo;
using namespace lingbo::testing;

// Each test starts from a main window that has opened its own evaluate window through `mbpcSlot`,
// and it drives that window through its named child widgets.
class TestEvaluateWindow : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProgramFolder> m_folder;
    std::unique_ptr<velmo> m_main;
    // Held as a `QPointer` so that it turns null once the window is destroyed. `cleanup` and
    // `closesWhileWorking` wait on that.
    QPointer<EvaluateWindow> m_window;

    // Every caller uses the result at once, so a missing object name stops the whole run with
    // `qFatal` instead of letting a null pointer through.
    template <class T> T *child(const char *name)
    {
        T *found = m_window->findChild<T *>(QLatin1String(name));
        if (!found)
            qFatal("no widget %s", name);
        return found;
    }

    // The spy is made before the click so that an `evaluated` emission during the click is still
    // caught. A `QVERIFY` failure here returns only from this helper, not from the calling test.
    void runAndWait()
    {
        QSignalSpy done(m_window.data(), &EvaluateWindow::evaluated);
        QTest::mouseClick(child<QPushButton>("run"), Qt::LeftButton);
        QVERIFY(done.wait(10000));
    }

private slots:
    // The frequency file has two good lines and one line, `xx`, with no tab. `frequencyFile`
    // expects that one line to be reported as badly formed.
    void initTestCase()
    {
        initGuiResources();
        m_folder = std::make_unique<ProgramFolder>();
        // 甲 types 人 as r_ (中国 is a word and does not count); 乙 types all three
        // with one key each.
        writeUtf8(m_folder->path() + "/freq.txt", QStringLiteral("人\t3\n中\t1\nxx\n"));
    }

    // `invokeMethod` fails the test if the main window has no `mbpcSlot`. The window is then found
    // among the top-level widgets, and if several match, the last one listed is kept.
    void init()
    {
        freshSettings();
        m_main = std::make_unique<velmo>();
        m_main->findChild<QTextEdit *>(QStringLiteral("txt1"))
            ->setPlainText(QStringLiteral("中国人中"));
        QVERIFY(QMetaObject::invokeMethod(m_main.get(), "mbpcSlot"));
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (auto *e = qobject_cast<EvaluateWindow *>(w))
                m_window = e;
        }
        QVERIFY(m_window);
    }

    // The main window is reset only after the evaluate window is gone, polled through the
    // `QPointer`, so it never outlives an evaluation it is still running.
    void cleanup()
    {
        if (m_window)
            m_window->close();
        QTRY_VERIFY(!m_window);
        m_main.reset();
    }

    void opensWithTheArticleAndBothSides()
    {
        QVERIFY(m_window->isVisible());
        // The evaluation finishes after `init` returns, so the result count is polled rather than
        // read once.
        QTRY_COMPARE(m_window->results().size(), 2);
        QCOMPARE(m_window->results()[0].characters, 1);
        QCOMPARE(m_window->results()[1].characters, 3);
        QCOMPARE(m_window->results()[1].total, 4.0);
        QVERIFY(child<QTextEdit>("zReport")->toPlainText().contains(
            QStringLiteral("平均码长：全码 2.0000 简码 2.0000\n")));
        QVERIFY(child<QTextEdit>("kReport")->toPlainText().contains(
            QStringLiteral("平均码长：全码 1.0000 简码 1.0000\n")));
        QCOMPARE(child<QLabel>("status")->text(), QStringLiteral("评测完成"));
        QVERIFY(child<QPushButton>("run")->isEnabled());
        // Each of the chart and the two heat maps must hold a picture, not an empty pixmap.
        for (const char *picture : {"chart", "zHeat", "kHeat"})
            QVERIFY(!child<QLabel>(picture)->pixmap(Qt::ReturnByValue).isNull());
    }

    // The figures in a table, one row a figure and a column a side, sortable by
    // value, copied as tab-separated text; the report as lingbo-cli evaluate prints it.
    void figuresTable()
    {
        QTRY_COMPARE(m_window->results().size(), 2);
        auto *table = child<QTableWidget>("figures");
        // Column 0 names the figure, 1 is the champion, 2 the challenger and 3 their difference.
        QCOMPARE(table->horizontalHeaderItem(1)->text(), QStringLiteral("擂主 甲"));
        QCOMPARE(table->horizontalHeaderItem(3)->text(), QStringLiteral("差（擂客−擂主）"));
        const QStringList lines = m_window->tableText().split(QLatin1Char('\n'));
        QCOMPARE(lines[0], QStringLiteral("项目\t擂主 甲\t擂客 乙\t差（擂客−擂主）"));
        // The difference carries an explicit sign: 3 − 1 gives `+2`.
        QCOMPARE(lines[1], QStringLiteral("单字\t1\t3\t+2"));
        // Here 1.0000 − 2.0000 gives `-1.0000`.
        QVERIFY(lines.contains(QStringLiteral("平均码长 全码\t2.0000\t1.0000\t-1.0000")));
        QVERIFY(child<QPushButton>("copyTable")->isEnabled());
        QTest::mouseClick(child<QPushButton>("copyTable"), Qt::LeftButton);
        QCOMPARE(QApplication::clipboard()->text(), m_window->tableText());
        QTest::mouseClick(child<QPushButton>("copyReport"), Qt::LeftButton);
        // The copied report is both sides' reports joined, champion first.
        QCOMPARE(QApplication::clipboard()->text(), evaluationReport(m_window->results()[0]) +
                                                        evaluationReport(m_window->results()[1]));
        // Sorted by the 擂客's figures, largest first, by value and not by text.
        table->sortByColumn(2, Qt::DescendingOrder);
        QCOMPARE(table->item(0, 0)->text(), QStringLiteral("总频率"));
        // Ctrl+C copies the selected rows under the header.
        table->selectRow(table->rowCount() - 1);
        // The table must have focus so that the Ctrl+C goes to it and not to another widget.
        table->setFocus();
        QTest::keyClick(table, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text().count(QLatin1Char('\n')), 2);
    }

    void frequencyFile()
    {
        QTRY_COMPARE(m_window->results().size(), 2);
        child<QRadioButton>("fromFile")->setChecked(true);
        child<QLineEdit>("frequencyFile")->setText(m_folder->path() + "/freq.txt");
        runAndWait();
        // From the frequency file, 人 weighs 3 and 中 weighs 1. 甲 counts only 人, giving 3, while 乙
        // gives 3 + 1 = 4.
        QCOMPARE(m_window->results()[0].total, 3.0);
        QCOMPARE(m_window->results()[1].total, 4.0);
        QVERIFY2(child<QLabel>("status")->text().contains(QStringLiteral("1行格式不对")),
                 qPrintable(child<QLabel>("status")->text()));
    }

    // Two refusals: an empty path and a file that does not exist. Each message is compared word
    // for word.
    void refusals_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("message");
        QTest::newRow("no file chosen") << ""
                                        << "请先选择字频文件！";
        QTest::newRow("unreadable") << "none.txt"
                                    << "无法读取字频文件：none.txt";
    }
    void refusals()
    {
        QFETCH(QString, path);
        QFETCH(QString, message);
        QTRY_COMPARE(m_window->results().size(), 2);
        child<QRadioButton>("fromFile")->setChecked(true);
        child<QLineEdit>("frequencyFile")->setText(path);
        // The answer is set up before the click, because the message box opens while the click is
        // being handled.
        ModalAnswer answer("btnOk");
        QTest::mouseClick(child<QPushButton>("run"), Qt::LeftButton);
        QTRY_VERIFY(answer.answered);
        QCOMPARE(answer.text, message);
        // A refusal must leave the run button usable.
        QVERIFY(child<QPushButton>("run")->isEnabled());
    }

    void articleWithoutChineseGivesStaticFiguresOnly()
    {
        // Built directly, with the same table on both sides and no main window. `evaluate()` must
        // then be called by hand.
        EvaluatedTable table{QStringLiteral("乙"), m_folder->path() + "/参赛输入法/乙.txt"};
        EvaluateWindow window(table, table, QStringLiteral("abc"));
        QSignalSpy done(&window, &EvaluateWindow::evaluated);
        window.evaluate();
        QVERIFY(done.wait(10000));
        QCOMPARE(window.results()[0].charsets[0].present, 3);
        // With no Chinese character in the article there is nothing to average over, so the code
        // length is NaN. The static figure, 3 present, is still given.
        QVERIFY(std::isnan(window.results()[0].fullCodeLength));
        QCOMPARE(window.findChild<QLabel *>(QStringLiteral("status"))->text(),
                 QStringLiteral("赛文里没有汉字，只有静态重码"));
    }

    // An empty or binary table is named as such, not blamed on the frequencies.
    void namesUnusableTables()
    {
        writeUtf8(m_folder->path() + "/参赛输入法/空.txt", QString());
        EvaluatedTable empty{QStringLiteral("空"), m_folder->path() + "/参赛输入法/空.txt"};
        EvaluatedTable table{QStringLiteral("乙"), m_folder->path() + "/参赛输入法/乙.txt"};
        // The empty table is the champion, so the status names the 擂主 side and the table.
        EvaluateWindow window(empty, table, QStringLiteral("中国人"));
        QSignalSpy done(&window, &EvaluateWindow::evaluated);
        window.evaluate();
        QVERIFY(done.wait(10000));
        QCOMPARE(window.findChild<QLabel *>(QStringLiteral("status"))->text(),
                 QStringLiteral("擂主：空 空码表"));
    }

    // This runs straight after `init`, while the first evaluation may still be going.
    void closesWhileWorking()
    {
        // The first run may still be going: closing waits for it, so once the window
        // is gone no worker is left to touch it.
        m_window->close();
        QTRY_VERIFY(!m_window);
    }
};

QTEST_MAIN(TestEvaluateWindow)
#include "testevaluatewindow.moc"
