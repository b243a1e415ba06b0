#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>
#include <vector>

class QLabel;
class QProgressBar;
class QThread;

// The analysis windows' work off the GUI thread. Owned by its window: a result
// reaches the window on the GUI thread only while the window lives, and the window
// never goes, nor the program ends, while its work still reads what it was given.
class BackgroundJob : public QObject
{
    Q_OBJECT
public:
    // How far the work got; callable from the work's thread.
    using Progress = std::function<void(int done, int total)>;
    // What the work sees of its window.
    struct Control {
        const std::atomic<bool> *stop = nullptr; // polled: set when the window asks to stop
        Progress progress;
        bool stopped() const { return stop->load(std::memory_order_relaxed); }
    };

    explicit BackgroundJob(QObject *window);
    ~BackgroundJob() override;

    // While work runs the bar is busy, counts what the work reports, or counts the
    // pieces of work done when several run; the label says `busy`. Both show
    // progress the same way in every window.
    void showProgressIn(QProgressBar *bar, QLabel *status);

    // Runs work(control) on a thread of its own and hands its result to done on the
    // GUI thread, unless it was abandoned meanwhile. The work gets copies only.
    template <class Work, class Done> void run(const QString &busy, Work work, Done done)
    {
        using Result = std::invoke_result_t<Work &, const Control &>;
        auto box = std::make_shared<Box<Result>>();
        launch(
            busy,
            [work = std::move(work), box](const Control &control) mutable {
                Result result = work(control);
                const std::lock_guard<std::mutex> lock(box->mutex);
                box->value.emplace(std::move(result));
            },
            [done = std::move(done), box]() mutable {
                std::optional<Result> result;
                {
                    const std::lock_guard<std::mutex> lock(box->mutex);
                    result.swap(box->value);
                }
                if (result)
                    done(std::move(*result));
            });
    }

    // Asks the running work to stop; what it returns still arrives.
    void cancel();
    // Asks the running work to stop and drops what it returns.
    void abandon();
    // Blocks until no work runs.
    void wait();
    bool isRunning() const { return !m_runs.empty(); }

signals:
    void progressed(int done, int total);

private:
    // The hand-over of a result, under a mutex that ThreadSanitizer sees too.
    template <class Result> struct Box {
        std::mutex mutex;
        std::optional<Result> value;
    };
    struct Run;

    void launch(const QString &busy, std::function<void(const Control &)> work,
                std::function<void()> deliver);
    void poll();
    void finish(const std::shared_ptr<Run> &run);
    void reportProgress(int done, int total);
    void showCount();

    std::vector<std::shared_ptr<Run>> m_runs;
    // The GUI thread looks at the work's state, the work posts nothing: a hand-over
    // through Qt's event queue is invisible to ThreadSanitizer, whose reports must
    // stay meaningful.
    QTimer m_poll;
    int m_started = 0; // pieces of work since none ran
    int m_finished = 0;
    bool m_reported = false; // the work counts its own steps
    QPointer<QProgressBar> m_bar;
    QPointer<QLabel> m_status;
};
