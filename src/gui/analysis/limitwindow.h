#pragma once

#include <QWidget>

#include <array>
#include <memory>

#include "chrome/framelesswindow.h"
#include "driver/racedriver.h"
#include "limit/limitreport.h"

class QLabel;
class QPushButton;
class QProgressBar;
class QTableWidget;
class BackgroundJob;
class LimitBars;

// 理论极限: each side's race beside the cheapest routes with its codes, and the
// places where the race loses keys. Both sides are computed off the GUI thread.
class LimitWindow : public FramelessWindow<QWidget>
{
    Q_OBJECT

public:
    explicit LimitWindow(lingbo::RaceSetup setup, QWidget *parent = nullptr);
    ~LimitWindow() override;

    // Both sides shown.
    bool isReady() const { return m_done == 2; }

public slots:
    // Computes both sides again with the equivalents of `path`; says why when the
    // file is no such table. The built-in table for an empty path.
    void useEquivalents(const QString &path);

signals:
    void ready();

protected:
    // A new skin: the charts are drawn again in its colours.
    void changeEvent(QEvent *event) override;

private:
    struct Pane {
        QLabel *title = nullptr;
        QTableWidget *figures = nullptr;
        QLabel *efficiency = nullptr;
        LimitBars *bars = nullptr;
        QLabel *lostTitle = nullptr;
        QTableWidget *lost = nullptr;
    };

    QWidget *buildPane(lingbo::Side side);
    void computeBoth();
    void compute(lingbo::Side side);
    void chooseEquivalents();
    void showSide(lingbo::Side side, const lingbo::SideLimit &s);
    void showPlace(lingbo::Side side);
    Pane &pane(lingbo::Side side) { return m_panes[lingbo::sideIndex(side)]; }

    std::shared_ptr<const lingbo::RaceSetup> m_setup;
    std::array<Pane, 2> m_panes;
    std::shared_ptr<const lingbo::Equivalents> m_equivalents;
    BackgroundJob *m_job;
    QLabel *m_status;
    QLabel *m_equivalentsName;
    QProgressBar *m_progress;
    QLabel *m_place;
    int m_done = 0;
};
