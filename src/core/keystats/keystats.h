#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <array>

namespace lingbo
{

// The rows of a US keyboard; a character that is none of its keys is Other.
enum class KeyRow { Number, Top, Home, Bottom, Space, Other };
// The ten fingers of touch typing; the thumb strikes the space bar.
enum class Finger {
    LeftPinky,
    LeftRing,
    LeftMiddle,
    LeftIndex,
    RightIndex,
    RightMiddle,
    RightRing,
    RightPinky,
    Thumb,
    Other
};
enum class Hand { Left, Right, None };
// The class of two adjacent keys, tested in this order.
enum class PairClass {
    Other,       // either is no key
    SameKey,     // the same key twice
    Thumb,       // one of them is the space bar
    SameFinger0, // same finger, same row
    SameFinger1, // same finger, rows one apart
    SameFinger2,
    SameFinger3,
    SameHand, // same hand, other finger
    OtherHand
};

constexpr int kKeyRowCount = 6;
constexpr int kFingerCount = 10;
constexpr int kPairClassCount = 9;
constexpr int kRunClassCount = 4; // runs of 2, 3, 4 and 5 or more

// Keys as keyStream() writes them: ' ' is the space bar, letters are lower case.
KeyRow rowOf(QChar key);
Finger fingerOf(QChar key);
Hand handOf(Finger finger);
PairClass pairClassOf(QChar a, QChar b);

// The names the reports use, in enum order.
const QStringList &keyRowNames();    // 数排 上排 中排 下排 空格 其他
const QStringList &fingerNames();    // 左小指 … 右小指 拇指 其他
const QStringList &handNames();      // 左手 右手
const QStringList &pairClassNames(); // 其他 同键 拇指 同指跨0排 … 异手
const QStringList &runClassNames();  // 2 3 4 5+

// How one side's keys fall on the keyboard.
struct KeyStats {
    qint64 keys = 0; // n
    std::array<qint64, kKeyRowCount> rows{};
    std::array<qint64, kFingerCount> fingers{};
    std::array<qint64, 2> hands{}; // left, right
    std::array<qint64, kPairClassCount> pairs{};
    qint64 pinkyInterference = 0; // same-hand pairs of a pinky and a ring or middle finger
    qint64 rowJumps = 0;          // same-hand pairs of other fingers two or more rows apart
    qint64 alternations = 0;      // three keys going left-right-left or right-left-right
    std::array<qint64, kRunClassCount> runs{};
    QHash<QChar, qint64> perKey; // every key of the keyboard pressed, with its count

    qint64 pairCount() const { return keys > 1 ? keys - 1 : 0; }
    qint64 windowCount() const { return keys > 2 ? keys - 2 : 0; }
};

// Statistics of a key stream in one pass. A character that is no key counts as one
// key of row and finger Other (a surrogate pair as one character).
KeyStats keyStats(const QString &stream);

// A recorded stream as keyStats reads it: line breaks dropped, every other blank the
// space bar, "_" the space bar and A–Z as a–z, as in the race's codes.
QString recordedKeyStream(const QString &text);

// (left − right) / (left + right) as a percentage with two decimals; "0.00%" for no
// hand at all.
QString biasText(const KeyStats &stats);

// count / base as a percentage with two decimals; "0.00%" for an empty base.
QString shareText(qint64 count, qint64 base);

} // namespace lingbo
