// 更多分析 → 理论极限 from the real main window after a race: the figures of both
// sides, the lost-keys table and the place of a selected line.
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMenu>
#include <QScreen>
#include <QSettings>
#include <QTableWidget>
#include <QTextEdit>

#include "analysis/limitbars.h"
#include "analysis/limitwindow.h"
#include "gui/menuhelper.h"
#include "mainwindow/fixture.h"
#include "mainwindow/velmo.h"
#include "race/codetable.h"
#include "skin/skin.h"

using namespace lingbo;
using namespace lingbo::testing;
using lingbo::test::runEntry;

namespace
{

LimitWindow *openLimitWindow()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *l = qobject_cast<LimitWindow *>(w); l && l->isVisible())
            return l;
    }
    return nullptr;
}

QString cell(QTableWidget *t, int row, int column)
{
    return t->item(row, column) ? t->item(row, column)->text() : QString();
}

} // namespace

class TestLimitWindow : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProgramFolder> m_folder;

private slots:
    void initTestCase()
    {
        initGuiResources();
        m_folder = std::make_unique<ProgramFolder>();
        // The champion's rows put 人民 first: the race types 中 and 国 apart.
        writeUtf8(m_folder->path() + "/参赛输入法/甲.txt",
                  QStringLiteral("人民\trm_\n中\tz_\n国人\tgr_\n国\tg_\n民\tm_\n中国\tzg_\n"));
        writeUtf8(m_folder->path() + "/参赛输入法/乙.txt",
                  QStringLiteral("中\tz\n国\tg\n人\tr\n民\tm\n"));
    }

    void refusesBeforeARace()
    {
        freshSettings();
        velmo w;
        ModalAnswer answer("btnOk");
        runEntry(w.findChild<QLabel *>("zslabel"), QStringLiteral("理论极限"));
        QVERIFY(answer.answered);
        QCOMPARE(answer.text, QStringLiteral("请先开赛！"));
        QVERIFY(!openLimitWindow());
    }

    // An empty table is named as such in its pane, not only shown as zeros.
    void namesAnEmptyTable()
    {
        freshSettings();
        writeUtf8(QDir::currentPath() + "/参赛输入法/空.txt", QString());
        appSettings().Lz = QStringLiteral("空");
        velmo w;
        w.show();
        w.findChild<QTextEdit *>("txt1")->setPlainText(QStringLiteral("中国"));
        {
            ModalAnswer answer("btnCancel");
            QTest::mouseClick(w.findChild<QPushButton *>("run"), Qt::LeftButton);
        }
        runEntry(w.findChild<QLabel *>("zslabel"), QStringLiteral("理论极限"));
        QPointer<LimitWindow> limit = openLimitWindow();
        QVERIFY(limit);
        QCOMPARE(limit->findChild<QLabel *>("ztitle")->text(),
                 QStringLiteral("擂主：空（空码表，打不出字）"));
        QCOMPARE(limit->findChild<QLabel *>("ktitle")->text(), QStringLiteral("擂客：乙"));
        QTRY_VERIFY_WITH_TIMEOUT(limit->isReady(), 20000);
        delete limit;
        QFile::remove(QDir::currentPath() + "/参赛输入法/空.txt");
    }

    // The window opens where it was closed, in a group of the settings file of its
    // own; a place larger than the screen is shrunk to it; the first opening fits
    // the default size on the screen.
    void remembersItsPlace()
    {
        freshSettings();
        velmo w;
        w.show();
        w.findChild<QTextEdit *>("txt1")->setPlainText(QStringLiteral("中国人民"));
        {
            ModalAnswer answer("btnCancel");
            QTest::mouseClick(w.findChild<QPushButton *>("run"), Qt::LeftButton);
        }
        const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
        auto reopen = [&w] {
            runEntry(w.findChild<QLabel *>("zslabel"), QStringLiteral("理论极限"));
            return QPointer<LimitWindow>(openLimitWindow());
        };
        QPointer<LimitWindow> limit = reopen();
        QVERIFY(limit);
        QVERIFY(room.contains(limit->geometry()));
        const QSize first = limit->size();
        const QRect left(room.x() + 30, room.y() + 20, room.width() - 40, room.height() - 30);
        limit->setGeometry(left);
        limit->close();
        QTRY_VERIFY(limit.isNull());
        limit = reopen();
        QVERIFY(limit);
        QCOMPARE(limit->geometry(), left);
        QVERIFY(left.size() != first);
        limit->close();
        QTRY_VERIFY(limit.isNull());

        QSettings ini(settingsFilePath(), QSettings::IniFormat);
        QCOMPARE(ini.childGroups(), (QStringList{"AppConfig", "Windows"}));
        ini.beginGroup(QStringLiteral("AppConfig"));
        QCOMPARE(ini.childKeys().size(), settingKeys().size());
        ini.endGroup();

        QVERIFY(writeWindowGeometry(settingsFilePath(), QStringLiteral("limit"),
                                    QRect(-300, -200, 5000, 4000)));
        limit = reopen();
        QVERIFY(limit);
        QCOMPARE(limit->geometry(), room);
        limit->close();
        QTRY_VERIFY(limit.isNull());
    }

    void showsBothSidesAfterARace()
    {
        freshSettings();
        velmo w;
        w.show();
        w.findChild<QTextEdit *>("txt1")->setPlainText(QStringLiteral("中国人民\n中国"));
        {
            ModalAnswer answer("btnCancel");
            QTest::mouseClick(w.findChild<QPushButton *>("run"), Qt::LeftButton);
            QVERIFY(answer.answered);
        }
        runEntry(w.findChild<QLabel *>("zslabel"), QStringLiteral("理论极限"));
        QPointer<LimitWindow> limit = openLimitWindow();
        QVERIFY(limit);
        QCOMPARE(limit->property("Form").toBool(), true);
        QVERIFY(limit->windowFlags() & Qt::FramelessWindowHint);
        QTRY_VERIFY_WITH_TIMEOUT(limit->isReady(), 20000);
        QCOMPARE(limit->findChild<QLabel *>("labStatus")->text(), QStringLiteral("计算完成"));

        // 甲: the race z_ g_ rm_ z_ g_ (11 keys), the limit zg_ rm_ zg_ (9).
        auto *z = limit->findChild<QTableWidget *>("zfigures");
        QCOMPARE(cell(z, 0, 0), QStringLiteral("11"));
        QCOMPARE(cell(z, 0, 1), QStringLiteral("1.83"));
        QCOMPARE(cell(z, 1, 0), QStringLiteral("9"));
        QCOMPARE(cell(z, 1, 1), QStringLiteral("1.50"));
        QCOMPARE(cell(z, 1, 5), QStringLiteral("0"));
        QVERIFY(limit->findChild<QLabel *>("zefficiency")
                    ->text()
                    .startsWith(QStringLiteral("效率 0.82")));
        // 乙 types every character alone: nothing to lose.
        auto *k = limit->findChild<QTableWidget *>("kfigures");
        QCOMPARE(cell(k, 0, 0), QStringLiteral("6"));
        QCOMPARE(cell(k, 1, 0), QStringLiteral("6"));
        QCOMPARE(limit->findChild<QTableWidget *>("klost")->rowCount(), 0);

        auto *lost = limit->findChild<QTableWidget *>("zlost");
        QCOMPARE(lost->rowCount(), 1);
        QCOMPARE(cell(lost, 0, 0), QStringLiteral("中国"));
        QCOMPARE(cell(lost, 0, 1), QStringLiteral("z_ g_"));
        QCOMPARE(cell(lost, 0, 2), QStringLiteral("zg_"));
        QCOMPARE(cell(lost, 0, 3), QStringLiteral("2"));
        QCOMPARE(cell(lost, 0, 4), QStringLiteral("2"));
        QVERIFY(lost->isSortingEnabled());
        // Columns are measured once after the table is filled, not at every cell:
        // thousands of lines would otherwise freeze the window.
        for (int c = 0; c < lost->columnCount(); ++c) {
            QCOMPARE(lost->horizontalHeader()->sectionResizeMode(c), QHeaderView::Interactive);
            if (c + 1 < lost->columnCount())
                QVERIFY(lost->columnWidth(c) >=
                        lost->fontMetrics().horizontalAdvance(lost->item(0, c)->text()));
        }
        // The chart wears the skin, also when the skin changes.
        auto *bars = limit->findChild<QWidget *>("zbars");
        const QColor before = bars->grab().toImage().pixelColor(2, 2);
        applySkin(QStringLiteral("blue"));
        const QColor page = limit->palette().color(QPalette::Window);
        QVERIFY(page != before);
        QTRY_COMPARE(bars->grab().toImage().pixelColor(2, 2), page);
        applySkin(QString());

        // The charts are drawn at the window's size: a larger window, larger bars. Each
        // bar says its figure as the table writes it, and what it saves on the race.
        auto *chart = limit->findChild<LimitBars *>("zbars");
        QCOMPARE(chart->charts().size(), 2);
        QCOMPARE(lingbo::barLabel(chart->charts()[0], 0, 0), cell(z, 0, 0));
        QCOMPARE(lingbo::barLabel(chart->charts()[0], 1, 0), cell(z, 1, 0) + "（−2）");
        QCOMPARE(lingbo::barLabel(chart->charts()[1], 0, 0), cell(z, 0, 2));
        limit->resize(900, 700);
        QTRY_VERIFY(std::abs(limit->width() - 900) < 10);
        const QSize small = chart->size();
        const qreal smallBar = chart->chartLayout(0).bars[0][0].width();
        limit->resize(1600, 1000);
        QTRY_VERIFY(chart->width() > small.width() && chart->height() > small.height());
        QVERIFY(chart->chartLayout(0).bars[0][0].width() > smallBar);
        QCOMPARE(chart->chartLayout(0).size, chart->chartArea(0).size().toSize());
        QCOMPARE(chart->chartArea(1).bottom(), qreal(chart->height()));
        // Hovering a bar tells its figure.
        const QRectF bar =
            chart->chartLayout(0).bars[0][0].translated(chart->chartArea(0).topLeft());
        QCOMPARE(chart->figureAt(bar.center().toPoint()),
                 QStringLiteral("赛码 键数：") + cell(z, 0, 0));

        lost->selectRow(0);
        QCOMPARE(limit->findChild<QLabel *>("labPlace")->text(),
                 QStringLiteral("第 1 字：【中国】人民中国"));

        // Another equivalents table: zg slow, gr fast, a blank before z not listed.
        writeUtf8(m_folder->path() + "/eq.tsv",
                  QStringLiteral("zg\t5\nz \t1\n g\t1\ngr\t0.5\nr \t1\n m\t1\nm \t1\n"
                                 "g \t1\n r\t1\nrm\t1\n"));
        limit->useEquivalents(m_folder->path() + "/eq.tsv");
        QVERIFY(!limit->isReady());
        QTRY_VERIFY_WITH_TIMEOUT(limit->isReady(), 20000);
        QCOMPARE(limit->findChild<QLabel *>("labEquivalents")->text(),
                 QStringLiteral("当量表：eq.tsv"));
        QCOMPARE(cell(z, 0, 2), QStringLiteral("10.5"));
        QCOMPARE(cell(z, 2, 0), QStringLiteral("11"));
        QCOMPARE(cell(z, 2, 2), QStringLiteral("10.0"));
        {
            writeUtf8(m_folder->path() + "/bad.tsv", QStringLiteral("abc\t1\n"));
            ModalAnswer answer("btnOk");
            limit->useEquivalents(m_folder->path() + "/bad.tsv");
            QVERIFY(answer.answered);
            // Said in the program's language, naming the file and the line.
            QCOMPARE(answer.text,
                     QStringLiteral("当量表bad.tsv第1行不对：每行应是两个键、一个制表符"
                                    "和一个数值（如 1.3）。"));
            QVERIFY(limit->isReady()); // the figures stay
        }

        QTest::mouseClick(limit->findChild<QPushButton *>("btnMenu_Close"), Qt::LeftButton);
        QTRY_VERIFY(!limit);
    }

    // Closed before both sides are done: it waits for its threads, nothing crashes.
    void closesWhileComputing()
    {
        RaceSetup setup;
        setup.article = QString(200000, QChar(u'中'));
        setup.champion.name = QStringLiteral("甲");
        setup.champion.open = true;
        setup.champion.table = CodeTable(QStringLiteral("中\tz\n中中\tzz\n"));
        setup.challenger = setup.champion;
        setup.symbolsOpen = true;
        QPointer<LimitWindow> limit = new LimitWindow(setup);
        limit->show();
        QVERIFY(!limit->isReady());
        limit->close();
        QTRY_VERIFY(!limit);
    }
};

QTEST_MAIN(TestLimitWindow)
#include "testlimitwindow.moc"
