/*
 * Starts the graphical race window, or answers --help, --version and bad usage on the terminal
 * without starting the toolkit. readOptions turns argv into an Options value and main acts on it
 * in a fixed order: usage error, then help or version, then the QApplication, resources and
 * translation, the data place, settings and skin, and finally the window. With --screenshot the
 * window is grabbed once the event loop runs and the program quits. Otherwise a read-only data
 * place gets a notice once the loop has started.
 */
#include <QApplication>
#include <QTimer>

#include <cstdio>
#include <cstring>

#include "chrome/pictures.h"
#include "dialogs/dataplacenotice.h"
#include "mainwindow/velmo.h"
#include "settings/appsettings.h"
#include "settings/userdata.h"
#include "settings/version.h"
#include "skin/skin.h"

// Written by cmake/version.cmake at every build, changed only with the version.
#include "lingbo_version.h"

namespace
{

// The man page lingbo(1) is made from this text.
const char *const kHelp =
    "usage: lingbo [--screenshot FILE] [Qt options]\n"
    "       lingbo --version | --help\n"
    "\n"
    "凌波键台 races two Chinese input methods on one article: each contestant is a\n"
    "code table (lines of word TAB code), and the window compares keys, keys per\n"
    "character, speed, candidate selections, words typed as words and fingering.\n"
    "Right-click the window background for every other command. lingbo-cli(1) runs\n"
    "the same races and tools from scripts.\n"
    "\n"
    "options:\n"
    "  --screenshot FILE   start as usual, save a picture of the main window in FILE\n"
    "                      (PNG) and quit\n"
    "  --version           print the version and quit\n"
    "  --help              print this help and quit\n"
    "Any other argument goes to Qt (-platform, -style, ...).\n"
    "\n"
    "files:\n"
    "  The data folders are 参赛输入法 (one contestant per NAME.txt, the symbol file in\n"
    "  参赛输入法/符号文件/符号文件.txt), 自带文本 (built-in articles), 其余统计 (word\n"
    "  lists) and CONFIG/settings.ini. The program works beside itself when its own\n"
    "  folder holds 参赛输入法 (or in LINGBO_PROGRAM_DIR when set). Installed, it works\n"
    "  in the current folder when that holds 参赛输入法, else in $XDG_DATA_HOME/lingbo\n"
    "  (by default ~/.local/share/lingbo), which the first start makes and fills from\n"
    "  the installed sample data; later starts add sample files of a newer version and\n"
    "  never replace a file. When that folder cannot be made the program says so and\n"
    "  works read-only from the installed sample data.\n";

// The parsed command line: a non-empty error means a usage error, and an empty screenshot means no
// picture is wanted.
struct Options {
    bool version = false;
    bool help = false;
    QString screenshot;
    QString error;
};

// Scans every argument after the program name and leaves unknown ones alone, since QApplication
// reads the same argv for its own options. A later --screenshot replaces an earlier one, so
// "--screenshot a.png --screenshot=b.png" keeps b.png.
Options readOptions(int argc, char **argv)
{
    Options o;
    // The prefix test compares 13 bytes, the length of "--screenshot=", so "--screenshot=shot.png"
    // gives shot.png and "--screenshot=" gives an empty name, which means no picture.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0)
            o.version = true;
        else if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0)
            o.help = true;
        else if (std::strcmp(argv[i], "--screenshot") == 0) {
            // A trailing --screenshot has no file to take: the error is recorded and the loop goes
            // on, so later flags are still read.
            if (i + 1 < argc)
                o.screenshot = QString::fromLocal8Bit(argv[++i]);
            else
                o.error = QStringLiteral("option --screenshot needs a file name");
        } else if (std::strncmp(argv[i], "--screenshot=", 13) == 0)
            o.screenshot = QString::fromLocal8Bit(argv[i] + 13);
    }
    return o;
}

// Writes the UTF-8 bytes of the text whatever the locale, adding no newline, so callers put their
// own.
void printTo(FILE *stream, const QString &text)
{
    const QByteArray b = text.toUtf8();
    std::fwrite(b.constData(), 1, size_t(b.size()), stream);
}

} // namespace

int main(int argc, char **argv)
{
    // Set before any option is handled so that --version can print it.
    lingbo::setProgramVersion(QStringLiteral(LINGBO_FULL_VERSION));
    const Options options = readOptions(argc, argv);
    // Checked before help and version, so "--help --screenshot" ends with status 2 and the help
    // text on standard error.
    if (!options.error.isEmpty()) {
        printTo(stderr,
                QStringLiteral("lingbo: %1\n\n").arg(options.error) + QString::fromUtf8(kHelp));
        return 2;
    }
    // Handled before any QApplication exists, so help and version need no display; when both are
    // given, help wins.
    if (options.help || options.version) {
        printTo(stdout, options.help ? QString::fromUtf8(kHelp)
                                     : QStringLiteral("lingbo %1\n").arg(lingbo::programVersion()));
        return 0;
    }

    QApplication app(argc, argv);
    lingbo::initSkinResources();
    lingbo::initPictureResources();

    lingbo::installToolkitTranslation();

    // Each note is printed with the user folder as its prefix, followed by any general warning for
    // the chosen place.
    const lingbo::DataPlaceChoice place = lingbo::chooseDataPlace(lingbo::dataPlaceInputs());
    lingbo::useDataPlace(place, true);
    for (const QString &note : place.notes)
        printTo(stderr, QStringLiteral("lingbo: %1: %2\n").arg(place.userFolder, note));
    printTo(stderr, lingbo::dataPlaceWarning(place, QStringLiteral("lingbo")));

    // Comes after useDataPlace, since the settings file is CONFIG/settings.ini inside the chosen
    // data folder; the skin then follows the Style setting.
    lingbo::loadSettings();
    lingbo::applySkin(lingbo::appSettings().Style);

    velmo window;
    window.show();
    // The single-shot timer with delay 0 fires only once app.exec has started, after the shown
    // window is laid out. The lambda keeps window and options by reference, and both live until
    // main returns. The exit status is 0 when the PNG is saved and 1 when it is not.
    if (!options.screenshot.isEmpty()) {
        // Once the shown window has been laid out and painted.
        QTimer::singleShot(0, &window, [&window, &options] {
            if (window.grab().save(options.screenshot, "PNG")) {
                QApplication::exit(0);
                return;
            }
            printTo(
                stderr,
                QStringLiteral("lingbo: cannot write the picture %1\n").arg(options.screenshot));
            QApplication::exit(1);
        });
    } else if (place.place == lingbo::DataPlace::ReadOnlyShare) {
        QTimer::singleShot(0, &window, [&place] { showDataPlaceNotice(place); });
    }
    // Returns the status that QApplication::exit passed to the event loop, or the loop's normal
    // end.
    return app.exec();
}
