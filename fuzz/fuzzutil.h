#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QList>
#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "formats/qtcore/importedtable.h"

namespace lingbo::fuzz
{

// One fuzz input: a leading byte of option bits, then parts separated by the byte
// 0x1F (unit separator), which real tables and articles do not contain. Missing
// parts are empty, so any input is valid and mutations move text between parts.
struct Input {
    std::uint8_t options = 0;
    QList<QByteArray> parts;

    Input(const std::uint8_t *data, size_t size, int partCount)
    {
        if (size > 0) {
            options = data[0];
            ++data;
            --size;
        }
        const QByteArray all(reinterpret_cast<const char *>(data), static_cast<int>(size));
        int from = 0;
        for (int i = 0; i < partCount; ++i) {
            const int sep = i + 1 < partCount ? all.indexOf('\x1f', from) : -1;
            if (from > all.size()) {
                parts.append(QByteArray());
            } else if (sep < 0) {
                parts.append(all.mid(from));
                from = all.size() + 1;
            } else {
                parts.append(all.mid(from, sep - from));
                from = sep + 1;
            }
        }
    }

    bool bit(int i) const { return (options >> i) & 1; }
};

// Qt's text codecs and resources want an application object; one for the process.
inline void ensureApp()
{
    static int argc = 1;
    static char name[] = "fuzz";
    static char *argv[] = {name, nullptr};
    static QCoreApplication *app = new QCoreApplication(argc, argv);
    (void)app;
}

// A property violation: libFuzzer saves the input when the process aborts.
[[noreturn]] inline void fail(const char *what)
{
    std::fprintf(stderr, "property violated: %s\n", what);
    std::abort();
}

// What an importer hands back is refused with no text, or lines "word TAB code" that
// the converter reads one row per line.
inline void checkPlainTable(const ImportResult &r)
{
    if (!r.ok()) {
        if (!r.text.isEmpty())
            fail("a refused import has text");
        return;
    }
    int lines = 0;
    for (const QStringRef &line : r.text.splitRef(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        ++lines;
        const int tab = line.indexOf(QLatin1Char('\t'));
        if (tab <= 0 || tab + 1 >= line.size() || line.count(QLatin1Char('\t')) != 1)
            fail("a line is not word TAB code");
        for (QChar c : line) {
            if (c != QLatin1Char('\t') && c.isSpace())
                fail("a word or code holds a blank");
        }
        if (hasControlCharacter(line.left(tab)) || hasControlCharacter(line.mid(tab + 1)))
            fail("a word or code holds a control character");
    }
    if (lines != r.entries || (!r.text.isEmpty() && !r.text.endsWith(QLatin1Char('\n'))))
        fail("entries do not match the lines");
}

} // namespace lingbo::fuzz
