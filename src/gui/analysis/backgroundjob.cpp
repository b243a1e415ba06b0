#include "backgroundjob.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QThread>

#include <algorithm>

struct BackgroundJob::Run {
    QThread *thread = nullptr;
    std::shared_ptr<std::atomic<bool>> stop = std::make_shared<std::atomic<bool>>(false);
    // Set by the work as its last step: what it wrote is then seen by the GUI
    // thread, in ThreadSanitizer's eyes too, whose view of QThread::wait is blind.
    std::shared_ptr<std::atomic<bool>> ended = std::make_shared<std::atomic<bool>>(false);
    bool dropped = false;
};

BackgroundJob::BackgroundJob(QObject *window) : QObject(window)
{
    // The tables and articles the work reads go with the program.
    if (QCoreApplication *app = QCoreApplication::instance()) {
        connect(app, &QCoreApplication::aboutToQuit, this, [this] {
            abandon();
            wait();
        });
    }
}

BackgroundJob::~BackgroundJob()
{
    abandon();
    wait();
    for (const std::shared_ptr<Run> &run : m_runs)
        delete run->thread;
}

void BackgroundJob::showProgressIn(QProgressBar *bar, QLabel *status)
{
    m_bar = bar;
    m_status = status;
    if (m_bar)
        m_bar->setVisible(isRunning());
}

void BackgroundJob::launch(const QString &busy, std::function<void(const Control &)> work,
                           std::function<void()> deliver)
{
    if (m_runs.empty()) {
        m_started = m_finished = 0;
        m_reported = false;
    }
    auto run = std::make_shared<Run>();
    const std::shared_ptr<std::atomic<bool>> stop = run->stop;
    const std::shared_ptr<std::atomic<bool>> ended = run->ended;
    // Posted to this object: a job deleted meanwhile takes its posted calls along.
    Progress progress = [this, run](int done, int total) {
        QMetaObject::invokeMethod(
            this,
            [this, run, done, total] {
                if (!run->dropped)
                    reportProgress(done, total);
            },
            Qt::QueuedConnection);
    };
    run->thread = QThread::create([work = std::move(work), stop, ended, progress] {
        work(Control{stop.get(), progress});
        ended->store(true, std::memory_order_release);
    });
    connect(run->thread, &QThread::finished, this,
            [this, run, deliver = std::move(deliver)] { finish(run, deliver); });
    m_runs.push_back(run);
    ++m_started;
    if (m_bar) {
        m_bar->setRange(0, 0);
        m_bar->show();
    }
    if (m_status && !busy.isEmpty())
        m_status->setText(busy);
    run->thread->start(QThread::LowPriority);
}

void BackgroundJob::finish(const std::shared_ptr<Run> &run, const std::function<void()> &deliver)
{
    const auto at = std::find(m_runs.begin(), m_runs.end(), run);
    if (at == m_runs.end())
        return;
    run->thread->wait();
    (void)run->ended->load(std::memory_order_acquire);
    run->thread->deleteLater();
    m_runs.erase(at);
    ++m_finished;
    if (m_bar) {
        if (m_runs.empty())
            m_bar->hide();
        else
            showCount();
    }
    if (!run->dropped)
        deliver();
}

void BackgroundJob::reportProgress(int done, int total)
{
    if (m_runs.empty())
        return;
    m_reported = true;
    if (m_bar) {
        m_bar->setRange(0, total);
        m_bar->setValue(done);
    }
    emit progressed(done, total);
}

void BackgroundJob::showCount()
{
    if (m_reported || m_started < 2)
        return;
    m_bar->setRange(0, m_started);
    m_bar->setValue(m_finished);
}

void BackgroundJob::cancel()
{
    for (const std::shared_ptr<Run> &run : m_runs)
        run->stop->store(true);
}

void BackgroundJob::abandon()
{
    for (const std::shared_ptr<Run> &run : m_runs) {
        run->stop->store(true);
        run->dropped = true;
    }
}

void BackgroundJob::wait()
{
    for (const std::shared_ptr<Run> &run : m_runs) {
        run->thread->wait();
        (void)run->ended->load(std::memory_order_acquire);
    }
}
