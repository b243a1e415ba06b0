/*
 * Gathers the helpers that every lingbo-cli command shares: UTF-8 output with control characters
 * escaped on standard error, the SIGINT/SIGTERM handling with its deferral and clean-up hook,
 * checks on input and output files, reading of settings and --set, and building a race.
 * prepareRace chains the race helpers: raceSetupOfArgs takes the settings and rate, readInput and
 * normaliseArticle take the article, and openRaceTables opens both sides' tables and the symbol
 * file. Interrupt handling shares three globals: the count of living InterruptDeferred objects,
 * the pending signal and the clean-up function.
 */
#include "cli.h"

#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <pthread.h>
#include <unistd.h>

#include "formats/extlibs/anytable.h"
#include "race/article.h"
#include "settings/datafolders.h"
#include "text/filewrite.h"
#include "text/textdecode.h"

namespace lingbo::cli
{

// Writes the text to standard output as raw UTF-8 bytes, without escaping, and adds no newline.
void out(const QString &text)
{
    const QByteArray b = text.toUtf8();
    std::fwrite(b.constData(), 1, size_t(b.size()), stdout);
}

// Keeps newline, carriage return and tab as they are and escapes controls only in the runs between
// them. The loop runs one step past the end so the last run is flushed. For "a\tb\n" the runs "a",
// "b" and "" are escaped in turn, with the tab and newline copied between them.
void err(const QString &text)
{
    // Messages quote file names and lines of files: none may drive the terminal.
    QString safe;
    int from = 0;
    for (int i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text.at(i) != QLatin1Char('\n') && text.at(i) != QLatin1Char('\r') &&
            text.at(i) != QLatin1Char('\t'))
            continue;
        safe += escapeControls(text.mid(from, i - from));
        if (i < text.size())
            safe += text.at(i);
        from = i + 1;
    }
    const QByteArray b = safe.toUtf8();
    std::fwrite(b.constData(), 1, size_t(b.size()), stderr);
}

QString shown(const QString &name)
{
    return escapeControls(name);
}

namespace
{
// Number of InterruptDeferred objects alive now; while it is above zero the handler only records
// the signal.
std::atomic<int> g_deferred{0};
volatile std::sig_atomic_t g_pending = 0; // the signal that waits, 0 for none
// The clean-up hook read inside the signal handler; it is atomic because it is stored outside the
// handler and loaded inside it.
std::atomic<void (*)()> g_cleanup{nullptr};

// Runs the clean-up first, so removal happens whichever signal arrived and whether it came
// straight from the handler or from a deferred end. SIGINT then writes "interrupted" and leaves
// with status 130 through _exit, which skips atexit handlers and stdio flushing. SIGTERM never
// gets that far.
void endInterrupted(int signal)
{
    if (void (*cleanup)() = g_cleanup.load())
        cleanup();
    // Inside the handler SIGTERM is blocked by sa_mask, so raise only leaves it pending.
    // Unblocking it then delivers it with the default action, and the process ends by the signal.
    // When reached from the InterruptDeferred destructor, SIGTERM is not blocked and raise ends
    // the process at once.
    if (signal == SIGTERM) {
        // Ended by the signal itself, as a plain program would be.
        std::signal(SIGTERM, SIG_DFL);
        sigset_t term;
        sigemptyset(&term);
        sigaddset(&term, SIGTERM);
        raise(SIGTERM);
        pthread_sigmask(SIG_UNBLOCK, &term, nullptr);
    }
    static const char message[] = "interrupted\n";
    ssize_t written = write(STDERR_FILENO, message, sizeof message - 1);
    (void)written;
    _exit(Interrupted);
}

// When a deferral is active, the last signal to arrive is the one kept and acted on later.
extern "C" void onInterrupt(int signal)
{
    // Only async-signal-safe calls: the command may be anywhere, even in malloc.
    if (g_deferred.load() > 0)
        g_pending = signal;
    else
        endInterrupted(signal);
}
} // namespace

// Both signals share one handler. Blocking SIGINT and SIGTERM in sa_mask keeps a second signal
// from entering endInterrupted while the first is still cleaning up.
void installInterruptHandler()
{
    struct sigaction action = {};
    action.sa_handler = onInterrupt;
    sigemptyset(&action.sa_mask);
    // One handler at a time: a SIGTERM during a Ctrl-C's clean-up waits for it.
    sigaddset(&action.sa_mask, SIGINT);
    sigaddset(&action.sa_mask, SIGTERM);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

void setInterruptCleanup(void (*cleanup)())
{
    g_cleanup.store(cleanup);
}

// Deferrals nest: only the last destructor to run acts on a pending signal.
InterruptDeferred::InterruptDeferred()
{
    ++g_deferred;
}

InterruptDeferred::~InterruptDeferred()
{
    // Standard output is flushed before ending, since _exit and the signal's default action both
    // skip stdio buffers; what the deferred block printed therefore still appears.
    if (--g_deferred == 0 && g_pending) {
        std::fflush(stdout);
        endInterrupted(g_pending);
    }
}

// Reports the message from loadCliSettings and gives status Usage (2) on a bad --set.
bool settingsOfArgs(const Args &a, AppSettings &settings, int &status)
{
    QString error;
    if (loadCliSettings(a.values(QStringLiteral("set")), settings, error))
        return true;
    err(error);
    status = Usage;
    return false;
}

// Only a regular file passes. A missing path, a folder, and a FIFO, socket or device each get
// their own message.
bool refuseIrregular(const QString &path)
{
    const QFileInfo info(path);
    if (info.isFile())
        return true;
    if (!info.exists())
        err(QStringLiteral("%1: no such file\n").arg(path));
    else
        err(QStringLiteral("%1: %2\n")
                .arg(path, info.isDir() ? QStringLiteral("a folder, not a file")
                                        : QStringLiteral("not a regular file (a FIFO, socket "
                                                         "or device)")));
    return false;
}

// Only the first clash that findOutputClash finds is reported; any clash makes the result false.
bool refuseOutputClash(const QStringList &outputs, const QStringList &inputs)
{
    const OutputClash clash = findOutputClash(outputs, inputs);
    if (clash.kind == OutputClash::ReplacesInput)
        err(QStringLiteral("%1 is %2, which this command reads: writing it would replace its "
                           "own input; write elsewhere\n")
                .arg(shown(clash.output), shown(clash.other)));
    else if (clash.kind == OutputClash::NamedTwice)
        err(QStringLiteral("%1 and %2 are the same file: one output would overwrite the other; "
                           "name two files\n")
                .arg(shown(clash.other), shown(clash.output)));
    return clash.kind == OutputClash::None;
}

// The order is fixed: article, champion, challenger, symbols. A missing positional argument gives
// an empty article path, and each table falls back to its default path as in openRaceTables.
QStringList raceInputPaths(const Args &a, const AppSettings &s)
{
    auto path = [&](const QString &option, const QString &fallback) {
        return a.has(option) ? a.value(option) : fallback;
    };
    return {a.positional().value(0), path(QStringLiteral("champion"), contestantPath(s.Lz)),
            path(QStringLiteral("challenger"), contestantPath(s.Lk)),
            path(QStringLiteral("symbols"), symbolFilePath())};
}

// "-" means standard input, read through a QFile with the same size limit. Any other path goes to
// readTextFile.
bool readInput(const QString &path, QString &text, QString *why)
{
    if (path == QLatin1String("-")) {
        QFile in;
        if (!in.open(stdin, QIODevice::ReadOnly)) {
            if (why)
                *why = QStringLiteral("standard input cannot be read");
            return false;
        }
        return readTextLimited(in, text, why);
    }
    return readTextFile(path, text, why);
}

QVector<Option> importOptions()
{
    return {{QStringLiteral("format"), QStringLiteral("F"),
             QStringLiteral("the source's format when it should not be detected: text, fcitx, "
                            "mb, libime, rime, schema or ibus")},
            {QStringLiteral("layout"), QStringLiteral("L"),
             QStringLiteral("which column of a text table holds the codes: word-tab-code, "
                            "code-tab-word, word-space-code, code-space-word or code-words "
                            "(\"code w1 w2 ...\", candidates in order)")},
            {QStringLiteral("dictionary"), QStringLiteral("FILE"),
             QStringLiteral("a Rime schema's dictionary (.dict.yaml) instead of the one it "
                            "names")}};
}

// Auto is refused even when parseFormatName accepts it: --format must name a concrete format. The
// dictionary value is taken as given, with no check here.
bool parseImportOptions(const Args &a, ImportOptions &options, int &status)
{
    if (a.has(QStringLiteral("format")) &&
        (!parseFormatName(a.value(QStringLiteral("format")), options.format) ||
         options.format == TableFormat::Auto)) {
        err(QStringLiteral("--format: expected text, fcitx, mb, libime, rime, schema or ibus, "
                           "not \"%1\"\n")
                .arg(a.value(QStringLiteral("format"))));
        status = Usage;
        return false;
    }
    if (a.has(QStringLiteral("layout")) &&
        !parseLayoutName(a.value(QStringLiteral("layout")), options.layout)) {
        err(QStringLiteral("--layout: expected word-tab-code, code-tab-word, word-space-code, "
                           "code-space-word or code-words, not \"%1\"\n")
                .arg(a.value(QStringLiteral("layout"))));
        status = Usage;
        return false;
    }
    options.dictionary = a.value(QStringLiteral("dictionary"));
    return true;
}

// "-" and anything that is not a regular file return true with imported false and text untouched,
// so the caller reads or refuses them itself. Notes are printed even on success. Only an
// unreadable file in a format other than plain text stops the command; an unreadable text table is
// left to the caller.
bool readAnyTableArg(const QString &path, QString &text, bool &imported)
{
    imported = false;
    if (path == QLatin1String("-") || !QFileInfo(path).isFile())
        return true;
    const AnyTable any = readAnyTable(path);
    for (const QString &note : any.notes)
        err(note + QLatin1Char('\n'));
    if (!any.readable && any.format != TableFormat::Text) {
        err(any.error + QLatin1Char('\n'));
        return false;
    }
    imported = any.imported;
    if (imported)
        text = any.text;
    return true;
}

// The file's settings come first, then each --set in order, so "--set Jj=5 --set Jj=8" ends with
// 8. A set without '=' or with a key or value that setSettingFromText rejects stops at once; the
// sets before it are already applied to settings.
bool loadCliSettings(const QStringList &sets, AppSettings &settings, QString &error)
{
    readSettingsFile(settingsFilePath(), settings);
    for (const QString &set : sets) {
        const int eq = set.indexOf(QLatin1Char('='));
        const QString key = eq < 0 ? set : set.left(eq);
        if (eq < 0 || !setSettingFromText(settings, key, set.mid(eq + 1))) {
            error = QStringLiteral("--set wants KEY=VALUE with one of the keys %1; got \"%2\"\n")
                        .arg(settingKeys().join(QLatin1Char(' ')), set);
            return false;
        }
    }
    return true;
}

QVector<Option> raceOptions()
{
    return {{QStringLiteral("champion"), QStringLiteral("TABLE"),
             QStringLiteral("champion's table (default 参赛输入法/<Lz>.txt)")},
            {QStringLiteral("challenger"), QStringLiteral("TABLE"),
             QStringLiteral("challenger's table (default 参赛输入法/<Lk>.txt)")},
            {QStringLiteral("symbols"), QStringLiteral("FILE"),
             QStringLiteral("symbol file (default 参赛输入法/符号文件/符号文件.txt)")},
            {QStringLiteral("rate"), QStringLiteral("X"),
             QStringLiteral("keystrokes per second (default: the setting Jj)")},
            {QStringLiteral("set"), QStringLiteral("KEY=VALUE"),
             QStringLiteral("override one of the 22 settings for this run"), Option::Repeatable}};
}

// A --symbols file that cannot be read is reported by openRaceTables instead, so only the default
// file is reported here.
void warnIfNoDefaultSymbols(bool named, bool open)
{
    // The window races on without it too, but outside the program's folder the
    // figures (键数 0, a tie) would make no sense without a word why.
    if (!named && !open)
        err(QStringLiteral("cannot read the symbol file %1 (run from the program's folder, "
                           "or give --symbols): racing without it\n")
                .arg(symbolFilePath()));
}

// Order matters: a bad --rate fails before the article is read, and the tables are opened only
// once the article is known to be non-empty. A read failure gives Usage (2). An article that
// normalises to nothing gives Refused (1). ARTICLE is the first positional argument.
bool prepareRace(const Args &a, const AppSettings &s, RaceSetup &setup, int &status)
{
    if (!raceSetupOfArgs(a, s, setup, status))
        return false;
    QString boxText;
    const QString articleFile = a.positional().first();
    QString why;
    if (!readInput(articleFile, boxText, &why)) {
        err(QStringLiteral("cannot read the article %1: %2\n").arg(articleFile, why));
        status = Usage;
        return false;
    }
    setup.article = normaliseArticle(boxText);
    if (setup.article.isEmpty()) {
        err(QStringLiteral("赛文不能为空！\n"));
        status = Refused;
        return false;
    }
    openRaceTables(a, s, setup);
    return true;
}

bool parseRate(const Args &a, double &rate, int &status)
{
    if (!a.has(QStringLiteral("rate")))
        return true;
    bool ok = false;
    rate = a.value(QStringLiteral("rate")).toDouble(&ok);
    if (!ok) {
        err(QStringLiteral("--rate wants a number\n"));
        status = Usage;
        return false;
    }
    return true;
}

// The settings' rate is clamped too, not only one given by --rate.
bool raceSetupOfArgs(const Args &a, const AppSettings &s, RaceSetup &setup, int &status)
{
    setup = raceSetup(s);
    if (!parseRate(a, setup.rate, status))
        return false;
    setup.rate = clampRate(setup.rate);
    return true;
}

// Each side's path is its option when given, else contestantPath of the settings' entry: Lz for
// the champion and Lk for the challenger. Names are escaped with shown before going into the
// setup. A side that fails to open still takes part with open false.
void openRaceTables(const Args &a, const AppSettings &s, RaceSetup &setup)
{
    // A file the user named and we cannot read races as the window would, with
    // nothing typed from it, but the user hears of it; default files stay quiet.
    auto warnIfUnread = [&](const QString &option, bool open) {
        if (a.has(option) && !open)
            err(QStringLiteral("cannot read %1 (--%2): racing without it\n")
                    .arg(a.value(option), option));
    };
    auto path = [&](const QString &option, const QString &fallback) {
        return a.has(option) ? a.value(option) : fallback;
    };
    for (Side side : {Side::Champion, Side::Challenger}) {
        const bool champion = side == Side::Champion;
        const QString option = champion ? QStringLiteral("champion") : QStringLiteral("challenger");
        const Entrant opened = openEntrant(path(option, contestantPath(champion ? s.Lz : s.Lk)));
        Entrant &e = setup.entrant(side);
        e.name = shown(opened.name);
        e.table = opened.table;
        e.open = opened.open;
        warnIfUnread(option, e.open);
    }
    openSymbols(setup, path(QStringLiteral("symbols"), symbolFilePath()));
    warnIfUnread(QStringLiteral("symbols"), setup.symbolsOpen);
    warnIfNoDefaultSymbols(a.has(QStringLiteral("symbols")), setup.symbolsOpen);
}

} // namespace lingbo::cli
