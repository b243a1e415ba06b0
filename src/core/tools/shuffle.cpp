#include "shuffle.h"

#include <QVector>

#include <ctime>
#include <utility>

namespace lingbo
{

ShuffleRandom cRuntimeRandom(quint32 seed)
{
    // The classic linear congruential rand(): the upper 15 bits of the state.
    return [state = seed]() mutable {
        state = state * 214013u + 2531011u;
        return int((state >> 16) & 0x7fff);
    };
}

QString shuffleText(const QString &text, const ShuffleRandom &random)
{
    // Element boundaries: a high surrogate followed by a low one is one element.
    QVector<QStringView> elements;
    elements.reserve(text.size());
    const QStringView all(text);
    for (int i = 0; i < all.size();) {
        const int len =
            (all.at(i).isHighSurrogate() && i + 1 < all.size() && all.at(i + 1).isLowSurrogate())
                ? 2
                : 1;
        elements.append(all.mid(i, len));
        i += len;
    }
    const int n = elements.size();
    for (int i = 0; i < n; ++i) {
        // Masked to the 15 bits the loop is defined on.
        const int j = (random() & 0x7fff) % n;
        std::swap(elements[i], elements[j]);
    }
    QString out;
    out.reserve(text.size());
    for (QStringView e : elements)
        out.append(e);
    return out;
}

QString shuffleText(const QString &text)
{
    return shuffleText(text, cRuntimeRandom(quint32(std::time(nullptr))));
}

} // namespace lingbo
