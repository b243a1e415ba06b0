#pragma once

#include <QFutureWatcher>
#include <QImage>
#include <QVector>
#include <QWidget>

#include "chrome/framelesswindow.h"
#include "render/keystatspictures.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QTextEdit;

// 击键统计: both sides' keyboards, their difference, the finger and row loads and
// the figures of the last race, computed off the GUI thread. Deletes itself when closed.
class KeyStatsWindow : public FramelessWindow<QWidget>
{
    Q_OBJECT
public:
    // One side of the race as the window reads it: its role (擂主, 擂客), the
    // contestant's name and the key sequence of the race.
    struct Side {
        QString role;
        QString name;
        QString keySequence;
    };

    KeyStatsWindow(const Side &champion, const Side &challenger, QWidget *parent = nullptr);
    ~KeyStatsWindow() override;

    bool isReady() const { return m_ready; }
    // Writes the print pictures into dir off the GUI thread; `saved` tells how it went.
    void savePictures(const QString &dir);

signals:
    void ready();
    void saved(bool ok, const QString &dir);

protected:
    // A new skin redraws the pictures in its colours.
    void changeEvent(QEvent *event) override;

private slots:
    void on_save_clicked();

private:
    struct Results {
        lingbo::NamedKeyStats champion;
        lingbo::NamedKeyStats challenger;
        QVector<lingbo::NamedPicture> pictures;
        QString figures;
    };

    void buildWidgets();
    void showResults();
    void showPictures(const QVector<lingbo::NamedPicture> &pictures);
    void redraw();
    void showSaved(bool ok, const QString &dir);

    lingbo::NamedKeyStats m_champion;
    lingbo::NamedKeyStats m_challenger;
    QFutureWatcher<Results> m_watcher;
    QFutureWatcher<QVector<lingbo::NamedPicture>> m_drawWatcher;
    QFutureWatcher<bool> m_saveWatcher;
    lingbo::PictureStyle m_style; // the style the pictures shown were drawn in
    QString m_saveDir;
    bool m_ready = false;

    QLabel *m_status = nullptr;
    QProgressBar *m_progress = nullptr;
    QVector<QLabel *> m_pictures; // in the order of keyStatsPictures
    QTextEdit *m_figures = nullptr;
    QPushButton *m_save = nullptr;
};
