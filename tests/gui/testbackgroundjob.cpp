// The analysis windows' background work: stopped when asked, its result on the GUI
// thread only while its window lives, waited for when the window or program goes.
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <atomic>
#include <memory>

#include "analysis/backgroundjob.h"

namespace
{

// Work that runs until told to stop, counting its rounds, and says whether it ran
// on a thread of its own.
struct Spinner {
    std::shared_ptr<std::atomic<int>> rounds = std::make_shared<std::atomic<int>>(0);
    std::shared_ptr<std::atomic<bool>> ended = std::make_shared<std::atomic<bool>>(false);

    auto work() const
    {
        return [rounds = rounds, ended = ended](const BackgroundJob::Control &control) {
            while (!control.stopped()) {
                ++*rounds;
                QThread::msleep(1);
            }
            ended->store(true);
            return QStringLiteral("stopped");
        };
    }
    void startedRunning() const { QTRY_VERIFY(rounds->load() > 0); }
};

} // namespace

class TestBackgroundJob : public QObject
{
    Q_OBJECT

private slots:
    // The result comes on the GUI thread, and progress shows in bar and label.
    void deliversOnTheGuiThread()
    {
        QWidget window;
        QProgressBar bar(&window);
        QLabel status(&window);
        auto *job = new BackgroundJob(&window);
        job->showProgressIn(&bar, &status);
        QThread *deliveredOn = nullptr;
        QString result;
        job->run(
            QStringLiteral("计算中……"),
            [](const BackgroundJob::Control &control) {
                control.progress(1, 3);
                return QStringLiteral("done");
            },
            [&](const QString &r) {
                deliveredOn = QThread::currentThread();
                result = r;
            });
        QCOMPARE(status.text(), QStringLiteral("计算中……"));
        QVERIFY(job->isRunning());
        QTRY_COMPARE(result, QStringLiteral("done"));
        QCOMPARE(deliveredOn, QThread::currentThread());
        QVERIFY(!job->isRunning());
        QVERIFY(bar.isHidden());
    }

    // Cancelled work stops and still hands over what it has; abandoned work's is
    // dropped.
    void cancelAndAbandon_data()
    {
        QTest::addColumn<bool>("abandon");
        QTest::newRow("cancel") << false;
        QTest::newRow("abandon") << true;
    }
    void cancelAndAbandon()
    {
        QFETCH(bool, abandon);
        QWidget window;
        auto *job = new BackgroundJob(&window);
        Spinner spinner;
        int delivered = 0;
        job->run(QString(), spinner.work(), [&](const QString &) { ++delivered; });
        spinner.startedRunning();
        abandon ? job->abandon() : job->cancel();
        QTRY_VERIFY(!job->isRunning());
        QVERIFY(spinner.ended->load());
        QTest::qWait(20);
        QCOMPARE(delivered, abandon ? 0 : 1);
    }

    // A window closed while its work runs waits for it, and nothing reaches it
    // afterwards: neither a result nor progress.
    void windowDestroyedWhileRunning()
    {
        auto window = std::make_unique<QWidget>();
        QPointer<BackgroundJob> job = new BackgroundJob(window.get());
        Spinner spinner;
        auto delivered = std::make_shared<int>(0);
        job->run(QString(), spinner.work(), [delivered](const QString &) { ++*delivered; });
        spinner.startedRunning();
        window.reset();
        QVERIFY(job.isNull());
        QVERIFY(spinner.ended->load());
        QTest::qWait(20);
        QCOMPARE(*delivered, 0);
    }

    // Work that ended before its window closed, its result not yet handed over.
    void windowDestroyedBeforeDelivery()
    {
        auto window = std::make_unique<QWidget>();
        auto *job = new BackgroundJob(window.get());
        auto delivered = std::make_shared<int>(0);
        job->run(
            QString(),
            [](const BackgroundJob::Control &control) {
                control.progress(1, 1);
                return 1;
            },
            [delivered](int) { ++*delivered; });
        job->wait();
        window.reset();
        QTest::qWait(20);
        QCOMPARE(*delivered, 0);
    }

    // The program ends while work runs: it is stopped and waited for before the
    // tables it reads go.
    void quitWhileRunning()
    {
        QWidget window;
        auto *job = new BackgroundJob(&window);
        Spinner spinner;
        int delivered = 0;
        job->run(QString(), spinner.work(), [&](const QString &) { ++delivered; });
        spinner.startedRunning();
        bool endedAtQuit = false;
        connect(qApp, &QCoreApplication::aboutToQuit, this,
                [&] { endedAtQuit = spinner.ended->load(); });
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        QCoreApplication::exec();
        QVERIFY(endedAtQuit);
        QTest::qWait(20);
        QCOMPARE(delivered, 0);
    }
};

QTEST_MAIN(TestBackgroundJob)
#include "testbackgroundjob.moc"
