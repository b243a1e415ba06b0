#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QList>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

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

} // namespace lingbo::fuzz
