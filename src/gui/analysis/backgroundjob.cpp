/*
 * Runs each piece of work on a low-priority thread of its own. The GUI thread learns of progress
 * and of the end only by polling shared atomics every 20 ms. launch() builds a Run holding the
 * thread and its stop, ended and progress values. poll() shows changed progress and hands each run
 * whose work has set ended to finish(), which joins and deletes the thread and then calls deliver
 * unless the run was dropped. cancel() only sets stop; abandon() also drops the result. The
 * destructor and the application's aboutToQuit both abandon and then wait.
 */
#include "backgroundjob.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QThread>

#include <algorithm>

namespace
{

// Done and total in one word, so the GUI thread never reads one without the other.
quint64 packed(int done, int total)
{
    // Total goes in the high 32 bits and done in the low 32: done 3 of total 10 packs to
    // 0x0000000A00000003, which poll() splits back.
    return (quint64(quint32(total)) << 32) | quint32(done);
}

} // namespace

struct BackgroundJob::Run {
    QThread *thread = nullptr;
    std::function<void()> deliver;
    // Shared pointers, because the thread's closure holds its own copies and never touches the Run
    // itself.
    std::shared_ptr<std::atomic<bool>> stop = std::make_shared<std::atomic<bool>>(false);
    // Set by the work as its last step: what it wrote is then seen by the GUI thread.
    std::shared_ptr<std::atomic<bool>> ended = std::make_shared<std::atomic<bool>>(false);
    std::shared_ptr<std::atomic<quint64>> progress = std::make_shared<std::atomic<quint64>>(0);
    // The last packed value shown, used only on the GUI thread; starting at 0 means a report of 0
    // of 0 is never shown.
    quint64 shownProgress = 0;
    // Set by abandon(); it silences both progress reports and deliver.
    bool dropped = false;
};

BackgroundJob::BackgroundJob(QObject *window) : QObject(window)
{
    m_poll.setInterval(20);
    connect(&m_poll, &QTimer::timeout, this, &BackgroundJob::poll);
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
    // wait() has joined every listed thread, so each one still in m_runs is deleted here; finished
    // runs had theirs deleted in finish().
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
    // Counters restart only when nothing runs, so a launch during other work adds to the same
    // count.
    if (m_runs.empty()) {
        m_started = m_finished = 0;
        m_reported = false;
    }
    auto run = std::make_shared<Run>();
    run->deliver = std::move(deliver);
    const std::shared_ptr<std::atomic<bool>> stop = run->stop;
    const std::shared_ptr<std::atomic<bool>> ended = run->ended;
    const std::shared_ptr<std::atomic<quint64>> progress = run->progress;
    run->thread = QThread::create([work = std::move(work), stop, ended, progress] {
        work(Control{stop.get(), [progress](int done, int total) {
                         progress->store(packed(done, total), std::memory_order_relaxed);
                     }});
        // This release store pairs with the acquire loads in poll() and wait(), so everything the
        // work wrote is visible once ended reads true.
        ended->store(true, std::memory_order_release);
    });
    m_runs.push_back(run);
    ++m_started;
    if (m_bar) {
        // A range of 0 to 0 makes the bar busy until the work reports progress.
        m_bar->setRange(0, 0);
        m_bar->show();
    }
    if (m_status && !busy.isEmpty())
        m_status->setText(busy);
    run->thread->start(QThread::LowPriority);
    m_poll.start();
}

void BackgroundJob::poll()
{
    // A copy, because finish() erases from m_runs during the loop.
    const std::vector<std::shared_ptr<Run>> runs = m_runs;
    for (const std::shared_ptr<Run> &run : runs) {
        const quint64 progress = run->progress->load(std::memory_order_relaxed);
        // Progress is read before ended, so the last report before the end is shown before the
        // result is delivered.
        if (progress != run->shownProgress && !run->dropped) {
            run->shownProgress = progress;
            reportProgress(int(progress & 0xffffffffu), int(progress >> 32));
        }
        if (run->ended->load(std::memory_order_acquire))
            finish(run);
    }
    if (m_runs.empty())
        m_poll.stop();
}

void BackgroundJob::finish(const std::shared_ptr<Run> &run)
{
    const auto at = std::find(m_runs.begin(), m_runs.end(), run);
    // A run no longer listed has already been finished.
    if (at == m_runs.end())
        return;
    // The work has already set ended, so this only waits for the thread to exit.
    run->thread->wait();
    delete run->thread;
    m_runs.erase(at);
    ++m_finished;
    if (m_bar) {
        if (m_runs.empty())
            m_bar->hide();
        else
            showCount();
    }
    // deliver runs after the erase, so isRunning() is already false inside it when this was the
    // last run.
    if (!run->dropped)
        run->deliver();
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
    // Pieces are counted only when the work does not count its own steps and at least two were
    // started: 3 started with 1 finished shows 1 of 3.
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
        // The acquire load after the join pairs with the work's release store.
        run->thread->wait();
        (void)run->ended->load(std::memory_order_acquire);
    }
}
