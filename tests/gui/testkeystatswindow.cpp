#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <memory>

#include "analysis/heatview.h"
#include "analysis/keystatswindow.h"
#include "analysis/skinpicturestyle.h"
#include "mainwindow/fixture.h"
#include "mainwindow/velmo.h"
#include "render/racereportpicture.h"

using namespace lingbo::testing;

namespace
{

KeyStatsWindow *openWindow()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *window = qobject_cast<KeyStatsWindow *>(w))
            return window;
    return nullptr;
}

// Picks `dir` in the next folder dialog.
void chooseFolderNext(const QString &dir)
{
    auto *timer = new QTimer(qApp);
    timer->setInterval(10);
    auto seen = std::make_shared<bool>(false);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, dir, seen] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible()) {
            if (*seen) {
                timer->stop();
                timer->deleteLater();
            }
            return;
        }
        *seen = true;
        // The folder itself, not a name selected inside its parent: the dialog
        // lists a parent in the background, and a selection made before the
        // listing arrives is lost under load. Accepted again until it closes.
        dialog->setDirectory(dir);
        static_cast<QDialog *>(dialog)->accept(); // public there, QFileDialog's own runs
    });
    timer->start();
}

} // namespace

class TestKeyStatsWindow : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProgramFolder> m_folder;
    std::unique_ptr<velmo> m_w;

    void race(const QString &article)
    {
        m_w->findChild<QTextEdit *>(QStringLiteral("txt1"))->setPlainText(article);
        ModalAnswer answer("btnCancel");
        QTest::mouseClick(m_w->findChild<QPushButton *>(QStringLiteral("run")), Qt::LeftButton);
        QVERIFY(answer.answered);
    }

private slots:
    void initTestCase()
    {
        initGuiResources();
        m_folder = std::make_unique<ProgramFolder>();
        freshSettings();
        lingbo::applySkin(QStringLiteral("blue"));
        m_w = std::make_unique<velmo>();
        m_w->show();
    }
    void cleanupTestCase()
    {
        m_w.reset();
        lingbo::applySkin(QString());
    }

    // Before any race there is nothing to count: the user is asked to race.
    void needsARace()
    {
        ModalAnswer answer("btnOk");
        m_w->jjtjSlot();
        QVERIFY(answer.answered);
        QCOMPARE(answer.text, QStringLiteral("请先开赛！"));
        QVERIFY(!openWindow());
    }

    void showsTheLastRace()
    {
        race(QStringLiteral("中国人"));
        m_w->jjtjSlot();
        KeyStatsWindow *window = openWindow();
        QVERIFY(window);
        QCOMPARE(window->findChild<QLabel *>(QStringLiteral("lab_Title"))->text(),
                 QStringLiteral("击键统计"));
        QVERIFY(window->testAttribute(Qt::WA_DeleteOnClose));
        QTRY_VERIFY(window->isReady());

        // Both keyboards, the difference, both load charts, in the skin's page colour.
        window->show();
        for (const char *name :
             {"championHeat", "challengerHeat", "differenceHeat", "fingerLoad", "rowLoad"}) {
            QWidget *picture = window->findChild<QWidget *>(QLatin1String(name));
            QVERIFY2(picture, name);
            QCOMPARE(picture->grab().toImage().pixelColor(1, 1), QColor("#EAF7FF"));
        }
        QVERIFY(!window->findChild<QWidget *>(QStringLiteral("progress"))->isVisible());
        // Another skin, the pictures follow.
        lingbo::applySkin(QStringLiteral("dev"));
        QTRY_COMPARE(window->findChild<QWidget *>(QStringLiteral("rowLoad"))
                         ->grab()
                         .toImage()
                         .pixelColor(1, 1),
                     QColor("#CFDDEE"));
        lingbo::applySkin(QStringLiteral("blue"));
        // 甲 types zg_ r_, 乙 z g r: the figures of both in one table, a column each,
        // and the report as lingbo-cli keystats prints it.
        const QString figures = window->reportText();
        QVERIFY2(figures.startsWith(QStringLiteral("擂主 甲\n键数：5\n")), qPrintable(figures));
        QVERIFY(figures.contains(QStringLiteral("\n擂客 乙\n键数：3\n")));
        QVERIFY(figures.contains(QStringLiteral("拇指 2（40.00%）")));
        auto *table = window->findChild<QTableWidget *>(QStringLiteral("figures"));
        QCOMPARE(table->horizontalHeaderItem(1)->text(), QStringLiteral("擂主 甲"));
        QCOMPARE(table->horizontalHeaderItem(2)->text(), QStringLiteral("擂客 乙"));
        QVERIFY(window->tableText().startsWith(
            QStringLiteral("项目\t擂主 甲\t擂客 乙\t差（擂客−擂主）\n键数\t5\t3\t-2\n")));
        QVERIFY(window->tableText().contains(
            QStringLiteral("\n拇指\t2（40.00%）\t0（0.00%）\t-40.00%\n")));
        // The heat maps share one scale and name the tables.
        auto *zHeat = window->findChild<HeatView *>(QStringLiteral("championHeat"));
        auto *kHeat = window->findChild<HeatView *>(QStringLiteral("challengerHeat"));
        QCOMPARE(zHeat->heat().scaleHigh, kHeat->heat().scaleHigh);
        QVERIFY(zHeat->heat().title.startsWith(QStringLiteral("擂主 甲：各键占比")));
        // A larger window, larger pictures.
        window->resize(1000, 700);
        QTRY_VERIFY(std::abs(window->width() - 1000) < 20);
        const QRectF small = zHeat->pictureArea();
        window->resize(1800, 1000);
        QTRY_VERIFY(zHeat->pictureArea().width() > small.width());

        // The limit's fewest-keys route: 甲 types 中国 with one code, zg_ … as the race.
        auto *route = window->findChild<QComboBox *>(QStringLiteral("route"));
        QCOMPARE(route->count(), 3);
        window->showRoute(lingbo::KeyRoute::MinKeys);
        QTRY_VERIFY(window->isReady());
        QCOMPARE(window->pair().route, lingbo::KeyRoute::MinKeys);
        QVERIFY(window->reportText().startsWith(QStringLiteral("擂主 甲（最少键数路线）\n")));
        // Asked for again after the same race, the same window comes up.
        m_w->jjtjSlot();
        QCOMPARE(openWindow(), window);
        window->close();
        QTRY_VERIFY(!openWindow());
    }

    // The figures are named after the tables that raced, not what the selectors
    // show by the time the window opens.
    void namesWhatRaced()
    {
        race(QStringLiteral("中国人"));
        auto *selector = m_w->findChild<QComboBox *>(QStringLiteral("comboBox_2"));
        const int other = selector->findText(QStringLiteral("乙"));
        selector->setCurrentIndex(other);
        QMetaObject::invokeMethod(selector, "activated", Q_ARG(int, other));
        m_w->jjtjSlot();
        KeyStatsWindow *window = openWindow();
        QVERIFY(window);
        QTRY_VERIFY(window->isReady());
        const QString figures = window->reportText();
        QVERIFY2(figures.startsWith(QStringLiteral("擂主 甲\n")), qPrintable(figures));
        window->close();
        QTRY_VERIFY(!openWindow());
        selector->setCurrentIndex(selector->findText(QStringLiteral("甲")));
        QMetaObject::invokeMethod(selector, "activated",
                                  Q_ARG(int, selector->findText(QStringLiteral("甲"))));
    }

    // 战报: one picture of the last race, for print, in either format.
    void savesTheRaceReport()
    {
        race(QStringLiteral("中国人"));
        QTemporaryDir out;
        QVERIFY(m_w->saveRaceReport(out.filePath("战报.png")));
        const QImage image(out.filePath("战报.png"));
        QCOMPARE(image.size(), 2 * lingbo::raceReportSize());
        QCOMPARE(image.pixelColor(1, 1), QColor(Qt::white));
        QVERIFY(m_w->saveRaceReport(out.filePath("战报.svg")));
        QFile svg(out.filePath("战报.svg"));
        QVERIFY(svg.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(svg.readAll());
        QVERIFY(text.contains(QStringLiteral("甲")) && text.contains(QStringLiteral("乙")));
        QVERIFY(!m_w->saveRaceReport(out.filePath("none/战报.png")));
        // In the skin's colours, as the screen shows it, at the same size.
        QVERIFY(m_w->saveRaceReport(out.filePath("屏幕.png"), true));
        const QImage screen(out.filePath("屏幕.png"));
        QCOMPARE(screen.size(), image.size());
        QCOMPARE(screen.pixelColor(1, 1), lingbo::skinPictureStyle(m_w.get()).background);
    }

    void savesThePictures()
    {
        race(QStringLiteral("中国人"));
        m_w->jjtjSlot();
        KeyStatsWindow *window = openWindow();
        QVERIFY(window);
        auto *save = window->findChild<QPushButton *>(QStringLiteral("save"));
        QCOMPARE(save->text(), QStringLiteral("保存图片"));
        QTRY_VERIFY(save->isEnabled());

        QTemporaryDir out;
        QSignalSpy saved(window, &KeyStatsWindow::saved);
        chooseFolderNext(out.path());
        QTest::mouseClick(save, Qt::LeftButton);
        // The folder is chosen; the pictures are written while the window stays live.
        ModalAnswer answer("btnOk");
        QTRY_COMPARE(saved.count(), 1);
        QCOMPARE(saved.first().at(0).toBool(), true);
        QTRY_VERIFY(answer.answered);
        QCOMPARE(answer.text,
                 QStringLiteral("图片已保存到 %1").arg(QDir::toNativeSeparators(out.path())));
        for (const char *file : {"champion-heatmap.png", "challenger-heatmap.png",
                                 "difference-heatmap.png", "finger-load.png", "row-load.png"}) {
            const QImage image(QDir(out.path()).filePath(QLatin1String(file)));
            QVERIFY2(!image.isNull(), file);
            // Saved for print: white, not the skin's page.
            QCOMPARE(image.pixelColor(1, 1), QColor(Qt::white));
        }
        window->close();
    }
};

QTEST_MAIN(TestKeyStatsWindow)
#include "testkeystatswindow.moc"
