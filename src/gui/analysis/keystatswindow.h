#pragma once

#include <QVector>
#include <QWidget>

#include "chrome/framelesswindow.h"
#include "driver/racedriver.h"
#include "render/keystatspictures.h"

class BackgroundJob;
class ChartView;
class HeatView;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTableWidget;

// 击键统计: both sides' keyboards on one scale, their difference, the finger and row
// loads and the figures in a table, of the last race's keys or of the limit's
// cheapest routes, computed off the GUI thread. Deletes itself when closed.
class KeyStatsWindow : public FramelessWindow<QWidget>
{
    Q_OBJECT
public:
    // The race as it was run, its key sequences and what its article is called.
    KeyStatsWindow(lingbo::RaceSetup setup, const QString &championKeySequence,
                   const QString &challengerKeySequence, const QString &article,
                   QWidget *parent = nullptr);

    bool isReady() const { return m_ready; }
    const lingbo::KeyStatsPair &pair() const { return m_pair; }
    // Describes the keys of another route (赛码, 最少键数, 最少当量).
    void showRoute(lingbo::KeyRoute route);
    // The figures table as tab-separated text, and the report as lingbo-cli keystats
    // prints it.
    QString tableText() const;
    QString reportText() const;
    // Writes the print pictures into dir off the GUI thread; `saved` tells how it went.
    void savePictures(const QString &dir);

signals:
    void ready();
    void saved(bool ok, const QString &dir);

private slots:
    void on_save_clicked();

private:
    void buildWidgets();
    void showResults(const lingbo::KeyStatsPair &pair);
    void showSaved(bool ok, const QString &dir);

    std::shared_ptr<const lingbo::RaceSetup> m_setup;
    QString m_keySequences[2];
    QString m_article;
    lingbo::KeyStatsPair m_pair;
    BackgroundJob *m_job = nullptr;
    BackgroundJob *m_saveJob = nullptr;
    bool m_ready = false;

    QLabel *m_status = nullptr;
    QProgressBar *m_progress = nullptr;
    QComboBox *m_route = nullptr;
    QVector<HeatView *> m_heats; // champion, challenger, difference
    ChartView *m_fingers = nullptr;
    ChartView *m_rows = nullptr;
    QTableWidget *m_figures = nullptr;
    QPushButton *m_save = nullptr;
    QPushButton *m_copyTable = nullptr;
    QPushButton *m_copyReport = nullptr;
};
