// Times the race of the 开赛 button from the click to the result box, on the
// offscreen platform.
//   lingbo-bench-gui [PROGRAM_DIR [ARTICLE...]]
// PROGRAM_DIR holding 参赛输入法 and 自带文本 (e.g. build/bin after make-sample-data.sh)
// races its tables as CONFIG/settings.ini there chooses them, on each named built-in
// article whole (default: 中文杂录二十万字 and 唐诗三百首); without it two tables of
// more than 100,000 lines are generated into a temporary folder and raced on a
// generated article of 30,000 characters.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTextStream>
#include <QTimer>

#include <cstdio>
#include <ctime>

#include "chrome/pictures.h"
#include "mainwindow/velmo.h"
#include "settings/appsettings.h"
#include "skin/skin.h"
#include "text/textdecode.h"

namespace
{

// A small deterministic generator, so every run races the same data.
struct Lcg {
    quint32 state;
    quint32 next()
    {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    }
    int below(int n) { return int(next() % quint32(n)); }
};

QChar hanzi(Lcg &r, int pool)
{
    return QChar(0x4E00 + r.below(pool));
}

QString code(Lcg &r, int length)
{
    QString c;
    for (int i = 0; i < length; ++i)
        c += QChar('a' + r.below(26));
    return c;
}

// Words of four, three and two characters first, then every single character.
void writeTable(const QString &path, quint32 seed, int words)
{
    Lcg r{seed};
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    QTextStream out(&f);
    out.setCodec("UTF-8");
    out << QChar(0xFEFF);
    for (int length = 4; length >= 2; --length)
        for (int i = 0; i < words / 3; ++i) {
            QString w;
            for (int k = 0; k < length; ++k)
                w += hanzi(r, 3500);
            out << w << '\t' << code(r, 4) << (r.below(8) == 0 ? "2" : "") << '\n';
        }
    for (int u = 0x4E00; u <= 0x9FA5; ++u)
        out << QChar(u) << '\t' << code(r, 1 + r.below(4)) << (r.below(4) == 0 ? "_" : "") << '\n';
}

QString generatedArticle(int length)
{
    Lcg r{7};
    QString a;
    for (int i = 0; i < length; ++i)
        a += r.below(20) == 0 ? QChar(0xFF0C) : hanzi(r, 3500);
    return a;
}

// A user clicks once the window has settled (the boxes laid out in idle time, the
// tables parsed in the background), not in the same instant.
void settle()
{
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 1000)
        QApplication::processEvents();
}

// Processor time of the calling thread and of all the program's threads: on a
// busy machine the wall clock also counts other programs' turns.
double cpuMs(clockid_t clock)
{
    timespec t{};
    clock_gettime(clock, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}
double threadCpuMs()
{
    return cpuMs(CLOCK_THREAD_CPUTIME_ID);
}
double processCpuMs()
{
    return cpuMs(CLOCK_PROCESS_CPUTIME_ID);
}

// Notes when the result box is shown and closes it. An event filter, not a
// polling timer: a timer always due would keep the busy caption's event loop
// spinning and add its own time to the figure.
class BoxWatch : public QObject
{
public:
    explicit BoxWatch(const QElapsedTimer &clock) : m_clock(clock) {}
    qint64 shownAt = -1;
    double cpuAt = -1;     // the GUI thread's processor time then
    double processAt = -1; // and all threads'

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && shownAt < 0 && watched->inherits("frmMessageBox")) {
            shownAt = m_clock.nsecsElapsed();
            cpuAt = threadCpuMs();
            processAt = processCpuMs();
            QTimer::singleShot(0, static_cast<QWidget *>(watched), &QWidget::close);
        }
        return false;
    }

private:
    const QElapsedTimer &m_clock;
};

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    lingbo::initSkinResources();
    lingbo::initPictureResources();

    QTemporaryDir temp;
    QStringList names;
    QStringList articles;
    if (argc > 1) {
        QDir::setCurrent(QString::fromLocal8Bit(argv[1]));
        lingbo::loadSettings();
        for (int i = 2; i < argc; ++i)
            names << QString::fromLocal8Bit(argv[i]);
        if (names.isEmpty())
            names = QStringList{QStringLiteral("中文杂录二十万字"), QStringLiteral("唐诗三百首")};
        for (const QString &name : qAsConst(names)) {
            QString text;
            if (!lingbo::readTextFile(QStringLiteral("自带文本/%1.txt").arg(name), text)) {
                std::fprintf(stderr, "cannot read 自带文本/%s.txt\n", qPrintable(name));
                return 1;
            }
            articles << text;
        }
    } else {
        QDir::setCurrent(temp.path());
        QDir().mkpath(QStringLiteral("参赛输入法/符号文件"));
        writeTable(QStringLiteral("参赛输入法/甲.txt"), 1, 100000);
        writeTable(QStringLiteral("参赛输入法/乙.txt"), 2, 100000);
        QFile symbols(QStringLiteral("参赛输入法/符号文件/符号文件.txt"));
        symbols.open(QIODevice::WriteOnly);
        symbols.write("\xEF\xBC\x8C\t,\n");
        symbols.close();
        lingbo::appSettings().Lz = QStringLiteral("甲");
        lingbo::appSettings().Lk = QStringLiteral("乙");
        names << QStringLiteral("generated");
        articles << generatedArticle(30000);
    }
    qputenv("LINGBO_PROGRAM_DIR", QDir::currentPath().toUtf8());
    lingbo::applySkin(lingbo::appSettings().Style);

    velmo window;
    window.show();
    auto *run = window.findChild<QPushButton *>(QStringLiteral("run"));
    std::printf("%s against %s\n", qPrintable(lingbo::appSettings().Lz),
                qPrintable(lingbo::appSettings().Lk));
    for (int a = 0; a < articles.size(); ++a) {
        window.findChild<QTextEdit *>(QStringLiteral("txt1"))->setPlainText(articles.at(a));
        settle();
        std::printf("%s: %d characters\n", qPrintable(names.at(a)), int(window.article().size()));
        for (int round = 1; round <= 3; ++round) {
            QElapsedTimer clock;
            BoxWatch watch(clock);
            qApp->installEventFilter(&watch);
            const double cpuStart = threadCpuMs();
            const double processStart = processCpuMs();
            clock.start();
            run->click();
            qApp->removeEventFilter(&watch);
            settle(); // the user reads the result before racing again
            std::printf("  round %d: click to result box %.1f ms; processor time: GUI thread %.1f "
                        "ms, all threads %.1f ms (speed %s / %s)\n",
                        round, watch.shownAt / 1e6, watch.cpuAt - cpuStart,
                        watch.processAt - processStart,
                        qPrintable(window.findChild<QLineEdit *>(QStringLiteral("lzsd"))->text()),
                        qPrintable(window.findChild<QLineEdit *>(QStringLiteral("lksd"))->text()));
        }
    }
    return 0;
}
