#pragma once

#include <QString>

namespace lingbo
{

// The keys a side pressed, in order: its key sequence as the text box shows it
// without the blanks between codes. The space bar ("_" in codes) is written as a
// blank, A–Z as a–z; any other character is a key of its own.
QString keyStream(const QString &keySequence);

// The key a code character stands for, as in keyStream.
inline QChar keyOf(QChar c)
{
    if (c == QLatin1Char('_'))
        return QLatin1Char(' ');
    if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
        return QChar(c.unicode() + ('a' - 'A'));
    return c;
}

} // namespace lingbo
