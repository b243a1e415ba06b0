#pragma once

#include <QDialog>
#include <QFile>
#include <QFuture>
#include <QPointer>
#include <QRect>

#include <array>
#include <functional>
#include <memory>
#include <optional>

#include "chrome/framelesswindow.h"
#include "race/codetable.h"
#include "race/racetally.h"
#include "race/report.h"
#include "views/tallyreport.h"

class QAction;
class QComboBox;
class QLineEdit;
class QTextEdit;
class LongLineBox;

namespace Ui
{
class velmo;
}

namespace lingbo
{
enum class Detail;
struct RaceSetup;
struct ViewPair;
} // namespace lingbo

// The main window: the article, both contestants' tables, panels and tallies, and
// the context menu from which every other command starts.
class velmo : public FramelessWindow<QDialog>
{
    Q_OBJECT

public:
    explicit velmo(QWidget *parent = nullptr);
    ~velmo() override;

    // The article as the race sees it, kept current from the article box.
    const QString &article() const { return m_article; }
    // The snapshot of the last race.
    const QString &raceArticle() const { return m_raceArticle; }
    // What the last race raced (tables, names, article), or null before any race.
    const lingbo::RaceSetup *lastRace() const { return m_raced.get(); }
    const lingbo::RaceTally &tally(lingbo::Side side) const { return contestant(side).tally; }
    bool isMaximised() const { return m_maximised; }

public slots:
    void init();
    void init2();
    void infoRecv(const QString &name);
    void resetTallies();

    void StyleSlot();
    void szSlot();
    void smSlot();
    void lxSlot();
    void zpSlot();
    void azpSlot();
    void mbSlot();
    void bmSlot();
    void zfSlot();
    void menu1ActionClick(QAction *action);
    void zzSlot();
    void xzSlot();
    void aboutSlot();
    // 更多分析: the theoretical limit, key-stream statistics, the league, 码表评测.
    void lljxSlot();
    void jjtjSlot();
    void lsSlot();
    void mbpcSlot();
    // 更多分析 → 战报…: the picture of the last race, saved as PNG or SVG, for print
    // (black on white) or in the skin's colours as the screen shows it.
    void zbSlot();
    bool saveRaceReport(const QString &path, bool screenColours = false);

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool dragAllowed() const override { return !m_maximised; }
    void windowDragged() override;

private slots:
    void on_txt1_textChanged();
    void on_ztbutton_clicked();
    void on_qkbutton_clicked();
    void on_zdwb_activated(int index);
    void on_comboBox_2_activated(int index);
    void on_comboBox_3_activated(int index);
    void on_doubleSpinBox_valueChanged(double value);
    void on_run_clicked();

    void on_btnMenu_Min_clicked();
    void on_btnMenu_Max_clicked();
    void on_btnMenu_Close_clicked();

    void on_zjsb_clicked();
    void on_kjsb_clicked();
    void on_zfhb_clicked();
    void on_kfhb_clicked();
    void on_zqzb_clicked();
    void on_kqzb_clicked();
    void on_zxcb_clicked();
    void on_kxcb_clicked();
    void on_zdcb_clicked();
    void on_kdcb_clicked();
    void on_zyjb_clicked();
    void on_kyjb_clicked();
    void on_zejb_clicked();
    void on_kejb_clicked();
    void on_zsjb_clicked();
    void on_ksjb_clicked();
    void on_zsijb_clicked();
    void on_ksijb_clicked();
    void on_zwjb_clicked();
    void on_kwjb_clicked();
    void on_zqyb_clicked();
    void on_kqyb_clicked();
    void on_lzzcp_clicked();
    void on_lkzcp_clicked();

private:
    // A table file's bytes and what they parse to.
    struct ParsedTable {
        QByteArray bytes;
        lingbo::CodeTable table;
    };
    // One side of the race: its open table and what its last race produced. The
    // table is parsed off the GUI thread as soon as it is chosen, and kept while
    // its file reads the same.
    struct Contestant {
        QFile table;
        lingbo::RaceTally tally;
        std::optional<QFuture<ParsedTable>> parsing;
        ParsedTable parsed;
    };

    // The widgets of one side, found by object name.
    struct Panel {
        QComboBox *selector;
        LongLineBox *box;
        QLineEdit *speed, *keys, *codeLength, *selections, *selectionRate, *words, *wordRate,
            *spaces, *nonHanzi, *missing;
        std::array<QLineEdit *, 6> codeUses; // 1..5 keys, other
    };

    Contestant &contestant(lingbo::Side side) { return m_sides[index(side)]; }
    const Contestant &contestant(lingbo::Side side) const { return m_sides[index(side)]; }
    static int index(lingbo::Side side) { return lingbo::sideIndex(side); }
    Panel panel(lingbo::Side side) const;

    void placeWindow();
    // Whether the title bar, with the window at `topLeft`, shows enough on some
    // screen to be grabbed: a position saved on a screen since removed does not.
    bool titleBarReachable(const QPoint &topLeft) const;
    void fillSelectors();
    void fillContestants(const QString &champion, const QString &challenger);
    void openTable(lingbo::Side side);
    void selectContestant(lingbo::Side side, int index);
    // The figures of a finished race; the key sequence goes to the box apart.
    // The race as the window stands: the settings, the last race's article, both
    // tables as their files read now and the symbol file.
    lingbo::RaceSetup currentSetup();
    void fillPanel(lingbo::Side side);
    void initChrome();

    // Shows a caption on 开赛 while a command works, lets it paint before the work
    // starts, and puts 开赛 back at end() or when it goes out of scope.
    class BusyCaption
    {
    public:
        BusyCaption(velmo *window, const QString &caption);
        ~BusyCaption() { end(); }
        BusyCaption(const BusyCaption &) = delete;
        BusyCaption &operator=(const BusyCaption &) = delete;
        void end();

    private:
        velmo *m_window;
    };
    // The information box of the commands that refuse to run.
    static void informUser(const QString &message);
    // The text of the menu entry that triggered the running slot.
    QString triggeringText() const;

    void showDetail(lingbo::Side side, lingbo::Detail detail);
    // The guard of the statistics over both sides; says so when one typed nothing.
    bool bothContestantsTyped();
    void showViews(const lingbo::ViewPair &views);

    Ui::velmo *ui;
    QString m_article;
    QString m_raceArticle;
    // The setup of the last race, tables and names as they raced; null before one.
    std::shared_ptr<const lingbo::RaceSetup> m_raced;
    std::array<Contestant, 2> m_sides;
    lingbo::ReportSlots m_slots;
    QPointer<QWidget> m_settingWindow; // the settings window opened last
    // The analyses' windows (理论极限, 击键统计, 联赛, 码表评测), one of each, with the
    // race each shows, so opening one again raises it unless a new race has run.
    enum class Analysis { Limit, KeyStats, League, Evaluate, Count };
    struct AnalysisWindow {
        QPointer<QWidget> window;
        QString shows; // what it shows: a race's number, or the tables judged
    };
    std::array<AnalysisWindow, int(Analysis::Count)> m_analysisWindows;
    int m_raceNumber = 0; // counts the races, so a window can tell it shows the last one
    // Raises the window of `kind` if it `shows` the same; otherwise closes it and shows
    // the one `make` builds, fitted on the main window's screen.
    void showAnalysis(Analysis kind, const QString &shows, const std::function<QWidget *()> &make);
    // Says a race must come first when there has been none; returns whether there was.
    bool racedBefore();
    QString m_otherStatsName;
    QString m_otherStatsText;
    bool m_maximised = false;
    QRect m_savedGeometry;
};
