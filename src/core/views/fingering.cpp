/*
 * Measures how a contestant's typing falls on hands and fingers. Each conversion in the side's
 * full code report is classed by the key pairs its code holds, using three KeyPairTables read from
 * resources. Each key of the key sequence is summed per finger. computeFingering renders these
 * counts, with the hand split set by the space-key method, and runFingering does this for both
 * sides and stores each summary in its tally.
 */
#include "fingering.h"

#include <vector>

#include "race/article.h"

namespace lingbo
{

KeyPairTable::KeyPairTable(const QString &text)
{
    // Empty lines are dropped. The list keeps duplicates for entries(), while the set and the
    // distinct lengths, in order of first appearance, drive foundIn.
    m_entries = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString &e : qAsConst(m_entries)) {
        m_set.insert(e);
        if (!m_lengths.contains(e.size()))
            m_lengths.append(e.size());
    }
}

bool KeyPairTable::foundIn(const QString &code) const
{
    // Codes are short and the entries many: look up every substring of each entry length.
    for (int len : m_lengths) {
        // With entries "qa" and "aq", the code "wqa" tests "wq", then "qa", and returns true
        // there. A code shorter than every entry gives false.
        for (int pos = 0; pos + len <= code.size(); ++pos) {
            if (m_set.contains(code.mid(pos, len)))
                return true;
        }
    }
    return false;
}

const KeyPairTables &KeyPairTables::builtIn()
{
    // A function-local static: the three resources are read once, on the first call, and every
    // later caller shares them.
    static const KeyPairTables tables{
        KeyPairTable(coreResourceText(QStringLiteral(":/image/同指连击.txt"))),
        KeyPairTable(coreResourceText(QStringLiteral(":/image/同手异指连击.txt"))),
        KeyPairTable(coreResourceText(QStringLiteral(":/image/空格左手.txt")))};
    return tables;
}

QString keyMethodNoSpace()
{
    return QStringLiteral("不统计空格");
}
QString keyMethodAlternate()
{
    return QStringLiteral("左右手互击");
}
QString keyMethodSpaceLeft()
{
    return QStringLiteral("空格左手键位");
}
QString keyMethodSpaceRight()
{
    return QStringLiteral("空格右手键位");
}

namespace
{

// The keys of each finger, shifted forms only where the keyboard sends them as such.
enum Finger { LL, LR, LM, LI, RL, RR, RM, RI, FingerCount };

// finger must be a Finger value below FingerCount. '_' is in none of the lists and is counted
// separately as the thumb.
const QString &fingerKeys(int finger)
{
    static const QString keys[FingerCount] = {
        QStringLiteral("`1qazQAZ\u2193!"), // ↓ and ! sit on the left little finger too
        QStringLiteral("2wsxWSX@"),         QStringLiteral("3edcEDC#"),
        QStringLiteral("45rtfgvbRTFGVB$%"), QStringLiteral("0-=pP[];'/\\)"),
        QStringLiteral("9olOL.("),          QStringLiteral("8ikIK,*"),
        QStringLiteral("67yuhjnmYUHJNM^&"),
    };
    return keys[finger];
}

// Conversions divided by the key pairs inside their codes.
struct PairClasses {
    QStringList alternating, sameHand, sameFinger;
};

PairClasses classify(const QStringList &lines, const KeyPairTables &tables)
{
    // A code with a same-finger pair is 同指 whatever else it holds; with only a
    // same-hand pair it is 同手异指; everything else, one-key codes included, 异手.
    // The two paired classes hold each line text once; 异手 keeps repeated lines.
    QSet<QString> hand, finger;
    PairClasses c;
    for (const QString &line : lines) {
        // Field 1 of the tab-separated line is the code, but the sets compare whole lines. Two
        // lines with the same code and different words are therefore both kept.
        const QString code = tabField(line, 1).toString();
        if (tables.sameFinger.foundIn(code)) {
            if (!finger.contains(line)) {
                finger.insert(line);
                c.sameFinger.append(line);
            }
        } else if (tables.sameHand.foundIn(code) && !hand.contains(line)) {
            hand.insert(line);
            c.sameHand.append(line);
        }
    }
    // Runs once both sets are complete. A line goes to 异手 only if no pair table matched its code,
    // and all its repeats go there too.
    for (const QString &line : lines) {
        if (!hand.contains(line) && !finger.contains(line))
            c.alternating.append(line);
    }
    // Blanks are removed only after classing, so the sets above compare the lines exactly as the
    // report wrote them.
    for (QStringList *cls : {&c.alternating, &c.sameHand, &c.sameFinger})
        for (QString &line : *cls)
            line.remove(QLatin1Char(' '));
    return c;
}

QString keysLine(const char *label, qint64 n, qint64 base)
{
    return QString::fromUtf8(label) + QString::number(n) + QStringLiteral("键 比率：") +
           shareOrZero(n, base);
}

QString classText(const QStringList &lines)
{
    QString s;
    for (const QString &line : lines)
        s += line + QLatin1Char('\n');
    return s;
}

} // namespace

FingeringResult computeFingering(const RaceTally &t, const QString &keyMethod, ReportSlots &reports,
                                 Side side, const KeyPairTables &tables)
{
    const QString key = sideKey(side, QStringLiteral("zcp"));
    reports.buildTallyReport(t.allCodes, key);
    // This writes the side's zcp slot, the same one allCodesView writes, and classes the lines
    // read back from it.
    const PairClasses classes = classify(reportLines(reports.slot(key)), tables);
    const qint64 ca = characterSum(classes.alternating);
    const qint64 ch = characterSum(classes.sameHand);
    const qint64 cf = characterSum(classes.sameFinger);
    const qint64 total = ca + ch + cf;

    const QString &ks = t.keySequence;
    // Holds one counter per UTF-16 code unit, so any key character indexes it directly.
    std::vector<qint64> counts(65536, 0);
    for (QChar c : ks)
        ++counts[c.unicode()];
    qint64 f[FingerCount];
    for (int i = 0; i < FingerCount; ++i) {
        f[i] = 0;
        for (QChar c : fingerKeys(i))
            f[i] += counts[c.unicode()];
    }
    const qint64 thumb = counts[u'_'];
    // Finger and thumb shares are over keyCount, not over the sequence length. Keys that are in no
    // finger list still count toward it.
    const qint64 n = t.keyCount;
    qint64 left = f[LL] + f[LR] + f[LM] + f[LI];
    qint64 right = f[RL] + f[RR] + f[RM] + f[RI];
    qint64 handBase = n;
    if (keyMethod == keyMethodSpaceRight()) {
        right += thumb;
    } else if (keyMethod == keyMethodSpaceLeft()) {
        left += thumb;
    } else if (keyMethod == keyMethodAlternate()) {
        // A space right after a right-hand key is struck by the left thumb.
        qint64 s = 0;
        // Each occurrence of a spaceLeft entry in the key sequence moves one thumb stroke to the
        // left hand, and the rest go right. For example, 10 spaces with 3 matches give left +3 and
        // right +7.
        for (const QString &pair : tables.spaceLeft.entries())
            s += ks.count(pair);
        left += s;
        right += thumb - s;
    } else {
        // 不统计空格, and any method string not matched above, leaves the thumb out of both hands and
        // out of their base.
        handBase = n - thumb;
    }

    QString text;
    text += QStringLiteral("异手连击：") + QString::number(ca) + QStringLiteral("字 比率：") +
            shareOrZero(ca, total) + QLatin1Char('\n');
    text += QStringLiteral("同手异指连击：") + QString::number(ch) + QStringLiteral("字 比率：") +
            shareOrZero(ch, total) + QLatin1Char('\n');
    text += QStringLiteral("同指连击：") + QString::number(cf) + QStringLiteral("字 比率：") +
            shareOrZero(cf, total) + QLatin1Char('\n');
    text += QLatin1Char('(') + keyMethod + QStringLiteral(")\n") +
            keysLine("左手：", left, handBase) + QLatin1Char('\n') +
            keysLine("右手：", right, handBase) + QLatin1Char('\n');
    text += keysLine("小指：", f[LL] + f[RL], n) + QLatin1Char('\n') +
            keysLine("无名指：", f[LR] + f[RR], n) + QLatin1Char('\n') +
            keysLine("中指：", f[LM] + f[RM], n) + QLatin1Char('\n') +
            keysLine("食指：", f[LI] + f[RI], n) + QLatin1Char('\n');
    // Written out instead of through keysLine, because this line has a blank before its colon.
    text += QStringLiteral("大拇指：") + QString::number(thumb) + QStringLiteral("键 比率 ：") +
            shareOrZero(thumb, n) + QLatin1Char('\n');
    static const char *const names[FingerCount] = {"左小指：", "左无名指：", "左中指：",
                                                   "左食指：", "右小指：",   "右无名指：",
                                                   "右中指：", "右食指："};
    for (int hand = 0; hand < 2; ++hand) {
        for (int i = 0; i < 4; ++i) {
            const int finger = hand * 4 + i;
            text += keysLine(names[finger], f[finger], n) + QLatin1Char('\n');
        }
    }

    FingeringResult r;
    // text is the summary alone, which is stored in the tally. view adds the three classed lists,
    // each under the conversion header.
    r.text = text;
    const QString header = conversionHeader();
    r.view = text + QStringLiteral("异手连击：\n") + header + classText(classes.alternating) +
             QStringLiteral("同手异指连击：\n") + header + classText(classes.sameHand) +
             QStringLiteral("同指连击：\n") + header + classText(classes.sameFinger);
    return r;
}

std::optional<ViewPair> runFingering(RaceTally &champion, RaceTally &challenger,
                                     const QString &championMethod, const QString &challengerMethod,
                                     ReportSlots &reports)
{
    // Both sides must have typed. Otherwise neither side is computed and neither tally is changed.
    if (!bothTyped(champion, challenger))
        return std::nullopt;
    const FingeringResult z = computeFingering(champion, championMethod, reports, Side::Champion);
    const FingeringResult k =
        computeFingering(challenger, challengerMethod, reports, Side::Challenger);
    champion.fingeringText = z.text;
    challenger.fingeringText = k.text;
    return ViewPair{z.view, k.view};
}

} // namespace lingbo
