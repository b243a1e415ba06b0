/*
 * Maps each key of a US keyboard to its row and finger, and counts how a key stream falls on them.
 * A static Layout table indexed by ASCII code is built once, and placeOf answers every lookup from
 * it, treating any character at 128 or above as Other. keyStats walks the stream once and fills a
 * KeyStats. As it goes it carries the previous key and its place, the hands of the two keys
 * before, and the length of the current same-key run. The name lists give report labels in enum
 * order, and biasText and shareText format percentages.
 */
#include "keystats.h"

#include <cstdlib>

#include "race/keystream.h"

namespace lingbo
{

namespace
{

// Row and finger of one key; every ASCII slot the table does not fill keeps Other for both.
struct KeyPlace {
    KeyRow row = KeyRow::Other;
    Finger finger = Finger::Other;
};

struct Layout {
    KeyPlace ascii[128];

    // String index r gives KeyRow(r) and string index f gives Finger(f), LeftPinky 0 through
    // RightPinky 7, so "45rtfgvb" puts both 4 and 5 on the left index finger. Space is set last as
    // the Space row and Thumb; upper-case letters and shifted symbols stay Other.
    Layout()
    {
        const char *rows[] = {"`1234567890-=", "qwertyuiop[]\\", "asdfghjkl;'", "zxcvbnm,./"};
        for (int r = 0; r < 4; ++r)
            for (const char *c = rows[r]; *c; ++c)
                ascii[int(*c)].row = KeyRow(r);
        const char *fingers[] = {"`1qaz",    "2wsx", "3edc", "45rtfgvb",
                                 "67yuhjnm", "8ik,", "9ol.", "0-=p[]\\;'/"};
        for (int f = 0; f < 8; ++f)
            for (const char *c = fingers[f]; *c; ++c)
                ascii[int(*c)].finger = Finger(f);
        ascii[int(' ')] = {KeyRow::Space, Finger::Thumb};
    }
};

// Built before main, so the lookups in the loop need no guard.
const Layout kLayout;
// The place of every character outside ASCII: Other row and Other finger.
const KeyPlace kOther;

const KeyPlace &placeOf(QChar key)
{
    return key.unicode() < 128 ? kLayout.ascii[key.unicode()] : kOther;
}

// The tests run in PairClass order, so two identical non-keys are Other, not SameKey. A
// same-finger pair is SameFinger0 plus the row distance: 'e' (Top, 1) and 'c' (Bottom, 3) give
// SameFinger2.
PairClass classify(QChar a, const KeyPlace &pa, QChar b, const KeyPlace &pb)
{
    if (pa.row == KeyRow::Other || pb.row == KeyRow::Other)
        return PairClass::Other;
    if (a == b)
        return PairClass::SameKey;
    if (pa.row == KeyRow::Space || pb.row == KeyRow::Space)
        return PairClass::Thumb;
    if (pa.finger == pb.finger)
        return PairClass(int(PairClass::SameFinger0) + std::abs(int(pa.row) - int(pb.row)));
    if (handOf(pa.finger) == handOf(pb.finger))
        return PairClass::SameHand;
    return PairClass::OtherHand;
}

bool isPinky(Finger f)
{
    return f == Finger::LeftPinky || f == Finger::RightPinky;
}

bool isRingOrMiddle(Finger f)
{
    return f == Finger::LeftRing || f == Finger::LeftMiddle || f == Finger::RightMiddle ||
           f == Finger::RightRing;
}

template <typename E, size_t N> void bump(std::array<qint64, N> &counts, E e)
{
    ++counts[size_t(e)];
}

} // namespace

KeyRow rowOf(QChar key)
{
    return placeOf(key).row;
}

Finger fingerOf(QChar key)
{
    return placeOf(key).finger;
}

// Relies on enum order: fingers up to LeftIndex are left, those up to RightPinky are right, and
// Thumb and Other have no hand.
Hand handOf(Finger finger)
{
    if (finger <= Finger::LeftIndex)
        return Hand::Left;
    if (finger <= Finger::RightPinky)
        return Hand::Right;
    return Hand::None;
}

PairClass pairClassOf(QChar a, QChar b)
{
    return classify(a, placeOf(a), b, placeOf(b));
}

const QStringList &keyRowNames()
{
    static const QStringList names = {QStringLiteral("数排"), QStringLiteral("上排"),
                                      QStringLiteral("中排"), QStringLiteral("下排"),
                                      QStringLiteral("空格"), QStringLiteral("其他")};
    return names;
}

const QStringList &fingerNames()
{
    static const QStringList names = {QStringLiteral("左小指"),   QStringLiteral("左无名指"),
                                      QStringLiteral("左中指"),   QStringLiteral("左食指"),
                                      QStringLiteral("右食指"),   QStringLiteral("右中指"),
                                      QStringLiteral("右无名指"), QStringLiteral("右小指"),
                                      QStringLiteral("拇指"),     QStringLiteral("其他")};
    return names;
}

const QStringList &handNames()
{
    static const QStringList names = {QStringLiteral("左手"), QStringLiteral("右手")};
    return names;
}

const QStringList &pairClassNames()
{
    static const QStringList names = {
        QStringLiteral("其他"),      QStringLiteral("同键"),      QStringLiteral("拇指"),
        QStringLiteral("同指跨0排"), QStringLiteral("同指跨1排"), QStringLiteral("同指跨2排"),
        QStringLiteral("同指跨3排"), QStringLiteral("同手异指"),  QStringLiteral("异手")};
    return names;
}

const QStringList &runClassNames()
{
    static const QStringList names = {QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
                                      QStringLiteral("5+")};
    return names;
}

KeyStats keyStats(const QString &stream)
{
    KeyStats s;
    // A character outside the keyboard never equals a key, so one placeholder serves
    // them all in the pair and window tests.
    const QChar otherKey(0xFFFF);
    // previous starts as a null QChar. The first key forms no pair because s.keys is then 1, and
    // closing a run of 0 counts nothing.
    QChar previous;
    const KeyPlace *previousPlace = &kOther;
    Hand hand1 = Hand::None; // the hands of the two keys before this one
    Hand hand2 = Hand::None;
    qint64 run = 0; // length of the current run of one key
    std::array<qint64, 128> perKey{};
    auto closeRun = [&s, &run] {
        if (run >= 2)
            ++s.runs[size_t(std::min<qint64>(run, 5) - 2)];
        run = 0;
    };
    const int size = stream.size();
    for (int i = 0; i < size; ++i) {
        QChar key = stream.at(i);
        // A surrogate pair advances i past its low half and is counted once; the high half is at
        // or above 128, so it is placed as Other.
        if (key.isHighSurrogate() && i + 1 < size && stream.at(i + 1).isLowSurrogate())
            ++i;
        const KeyPlace &place = placeOf(key);
        if (place.row == KeyRow::Other)
            key = otherKey;
        else
            ++perKey[key.unicode()]; // every key of the keyboard is ASCII
        ++s.keys;
        bump(s.rows, place.row);
        bump(s.fingers, place.finger);
        const Hand hand = handOf(place.finger);
        // Thumb and Other keys count in no hand, so the two hand counts can add up to less than
        // keys.
        if (hand != Hand::None)
            ++s.hands[size_t(hand)];

        if (s.keys > 1) {
            const PairClass c = classify(previous, *previousPlace, key, place);
            bump(s.pairs, c);
            // Pinky interference and row jumps are counted only for same-hand pairs of two
            // different fingers. The row distance follows enum order, so Number to Home is 2.
            if (c == PairClass::SameHand) {
                const Finger f = previousPlace->finger;
                if ((isPinky(f) && isRingOrMiddle(place.finger)) ||
                    (isPinky(place.finger) && isRingOrMiddle(f)))
                    ++s.pinkyInterference;
                if (std::abs(int(previousPlace->row) - int(place.row)) >= 2)
                    ++s.rowJumps;
            }
        }
        // hand2 is the hand two keys back and hand1 the previous one, so left, right, left counts
        // once; a key with no hand anywhere in the window breaks the pattern.
        if (hand != Hand::None && hand1 != Hand::None && hand2 == hand && hand1 != hand)
            ++s.alternations;

        // A run ends at a non-key or at a change of key, and non-keys never start one. In "aaab"
        // the 'b' closes a run of 3 into runs[1]; runs of 5 or more share the last bucket.
        if (key == otherKey || key != previous)
            closeRun();
        if (key != otherKey)
            ++run;
        hand2 = hand1;
        hand1 = hand;
        previous = key;
        previousPlace = &place;
    }
    // The run still open at the end of the stream is counted here.
    closeRun();
    // Only keys pressed at least once enter perKey.
    for (int c = 0; c < 128; ++c)
        if (perKey[size_t(c)] > 0)
            s.perKey.insert(QChar(c), perKey[size_t(c)]);
    return s;
}

// Line breaks are dropped, every other whitespace becomes the space bar, and every remaining
// character goes through keyOf.
QString recordedKeyStream(const QString &text)
{
    QString keys;
    keys.reserve(text.size());
    for (QChar c : text) {
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            continue;
        keys.append(c.isSpace() ? QLatin1Char(' ') : keyOf(c));
    }
    return keys;
}

// Left 60 and right 40 give "20.00%"; a negative share means more right-hand keys.
QString biasText(const KeyStats &stats)
{
    const qint64 left = stats.hands[0];
    const qint64 right = stats.hands[1];
    if (left + right == 0)
        return QStringLiteral("0.00%");
    QString text = QString::number(double((left - right) * 100) / double(left + right), 'f', 2);
    // A tiny negative share, such as left 499999 and right 500000, rounds to "-0.00", which is
    // written as "0.00".
    if (text == QLatin1String("-0.00"))
        text = QStringLiteral("0.00");
    return text + QLatin1Char('%');
}

// A base of zero or less gives "0.00%" instead of dividing by it.
QString shareText(qint64 count, qint64 base)
{
    if (base <= 0)
        return QStringLiteral("0.00%");
    return QString::number(double(count * 100) / double(base), 'f', 2) + QLatin1Char('%');
}

} // namespace lingbo
