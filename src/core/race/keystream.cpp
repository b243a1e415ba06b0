#include "keystream.h"

namespace lingbo
{

QString keyStream(const QString &keySequence)
{
    QString keys;
    keys.reserve(keySequence.size());
    for (QChar c : keySequence) {
        // Blanks and line feeds only separate codes in the text box.
        if (c == QLatin1Char(' ') || c == QLatin1Char('\n'))
            continue;
        keys.append(keyOf(c));
    }
    return keys;
}

} // namespace lingbo
