#pragma once

#include <QWidget>

#include <functional>

#include "chrome/framelesswindow.h"
#include "league/league.h"

class BackgroundJob;
class ChartView;
class QCheckBox;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTableWidget;

// 联赛: every contestant of 参赛输入法 on the current article or on every built-in
// article, raced off the GUI thread, ranked in a sortable table and a bar chart.
class LeagueWindow : public FramelessWindow<QWidget>
{
    Q_OBJECT
public:
    // `currentArticle` gives the main window's article (whitespace removed) at the
    // moment 开赛 is pressed, so the league races what the main window shows then.
    explicit LeagueWindow(std::function<QString()> currentArticle, QWidget *parent = nullptr);
    ~LeagueWindow() override;

    bool isRunning() const;
    const lingbo::LeagueOutcome &outcome() const { return m_outcome; }
    // The shown ranking's rows in their shown order, tab-separated with a header.
    QString shownRowsText() const;
    // Every ranking as CSV (UTF-8 with a byte-order mark); false when it cannot be written.
    bool saveCsv(const QString &path) const;

signals:
    // A league ended, finished or cancelled; the rows are shown.
    void leagueEnded();

private slots:
    void start();
    void cancel();
    void showRanking(int index);
    void copyRows();
    void chooseCsvFile();

private:
    void buildWidgets();
    void setRunning(bool running);
    void ended(const lingbo::LeagueOutcome &outcome);
    void showChart();

    std::function<QString()> m_currentArticle;
    lingbo::LeagueOutcome m_outcome;
    BackgroundJob *m_job = nullptr;

    QComboBox *m_scope = nullptr;
    QCheckBox *m_limit = nullptr;
    QPushButton *m_start = nullptr;
    QPushButton *m_cancelButton = nullptr;
    QProgressBar *m_progress = nullptr;
    QLabel *m_status = nullptr;
    QComboBox *m_ranking = nullptr;
    QTableWidget *m_table = nullptr;
    ChartView *m_chart = nullptr;
    QLabel *m_note = nullptr;
    QPushButton *m_copy = nullptr;
    QPushButton *m_save = nullptr;
};
