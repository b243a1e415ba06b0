#pragma once

#include <QWidget>

#include "chrome/framelesswindow.h"
#include "evaluate/evaluation.h"

class BackgroundJob;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QTextEdit;

// A contestant's table for the evaluation: its name as the selector shows it, and
// its file.
struct EvaluatedTable {
    QString name;
    QString path;
};

// 码表评测: the 擂主's and the 擂客's tables judged on their own, side by side,
// weighted by the article's character counts or by a frequency file. The work runs
// on a thread of its own; the window stays responsive and can be closed meanwhile.
class EvaluateWindow : public FramelessWindow<QWidget>
{
    Q_OBJECT
public:
    EvaluateWindow(const EvaluatedTable &champion, const EvaluatedTable &challenger,
                   const QString &article, QWidget *parent = nullptr);

    // What the last finished run gave, in side order (擂主, 擂客).
    const QVector<lingbo::Evaluation> &results() const { return m_results; }
    // The figures table as tab-separated text, and the two reports as lingbo-cli
    // evaluate prints them, the 擂主's first.
    QString tableText() const;
    QString reportText() const;

public slots:
    void evaluate();

signals:
    void evaluated();

private slots:
    void chooseFrequencyFile();

private:
    struct Outcome;
    void showOutcome(const Outcome &outcome);
    void showPictures();
    void showTable();

    EvaluatedTable m_tables[2];
    QString m_article;
    QVector<lingbo::Evaluation> m_results;
    BackgroundJob *m_job = nullptr;

    QRadioButton *m_fromArticle = nullptr;
    QRadioButton *m_fromFile = nullptr;
    QLineEdit *m_frequencyFile = nullptr;
    QPushButton *m_run = nullptr;
    QProgressBar *m_progress = nullptr;
    QLabel *m_status = nullptr;
    QTableWidget *m_figures = nullptr;
    QPushButton *m_copyTable = nullptr;
    QPushButton *m_copyReport = nullptr;
    QTextEdit *m_reports[2] = {};
    QLabel *m_chart = nullptr;
    QLabel *m_heat[2] = {};
};
