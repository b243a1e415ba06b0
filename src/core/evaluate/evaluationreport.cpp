/*
 * Turns one Evaluation into a sectioned plain-text report or a JSON object, and turns two
 * evaluations into rows that set champion against challenger. The helpers in the anonymous
 * namespace format numbers so that NaN, a figure with nothing to weigh, becomes "-" in text and
 * null in JSON. Text and rows round the same way: rates to two decimals of a percent, code lengths
 * to four decimals and equivalents to three. So a row reads like the report, while the JSON keeps
 * the values as they are.
 */
#include "evaluationreport.h"

#include <QJsonArray>

#include <algorithm>
#include <cmath>

namespace lingbo
{

namespace
{

// A section divider: the name between two runs of 20 dashes, ended by a newline.
QString ruler(const QString &name)
{
    const QString dashes(20, QLatin1Char('-'));
    return dashes + name + dashes + QLatin1Char('\n');
}

// Fixed-point text with `decimals` places, or "-" for NaN.
QString fixed(double v, int decimals)
{
    return std::isnan(v) ? QStringLiteral("-") : QString::number(v, 'f', decimals);
}

// A fraction as a percentage with two decimals, e.g. 0.0625 gives "6.25%"; NaN gives "-".
QString percent(double v)
{
    return std::isnan(v) ? QStringLiteral("-") : QString::number(v * 100, 'f', 2) + '%';
}

// A default-constructed QJsonValue is null, so NaN reaches the JSON as null rather than as a
// number.
QJsonValue number(double v)
{
    return std::isnan(v) ? QJsonValue() : QJsonValue(v);
}

// A full/short pair as {"full": …, "short": …}, with NaN on either side as null.
QJsonObject pair(double full, double shortest)
{
    return {{QStringLiteral("full"), number(full)}, {QStringLiteral("short"), number(shortest)}};
}

// A difference with its sign, "0" rounded to nothing, "-" where a side weighs nothing.
QString signedFixed(double v, int decimals, const QString &unit = QString())
{
    if (std::isnan(v))
        return QStringLiteral("-");
    QString t = QString::number(v, 'f', decimals);
    // The test is on the rounded text, not on v: -0.0004 at three decimals prints "-0.000", parses
    // to 0 and is replaced by "0.000", so no signed zero shows.
    if (t.toDouble() == 0)
        t = QString::number(0.0, 'f', decimals);
    else if (v > 0)
        t.prepend(QLatin1Char('+'));
    // The unit goes after the sign and number, e.g. "+1.25%".
    return t + unit;
}

} // namespace

// Rows come in a fixed order: characters, longest code, table format, six rows for each character
// set, total frequency, four selection rates, two average code lengths and two equivalents. Each
// row keeps the raw values and k − z next to the rounded text, for sorting.
QVector<EvaluationRow> evaluationRows(const Evaluation &z, const Evaluation &k)
{
    QVector<EvaluationRow> rows;
    // Whole or decimal figures: both sides are rounded by fixed, and the difference is rounded by
    // signedFixed to the same number of places.
    auto add = [&rows](const QString &name, double zv, double kv, int decimals) {
        rows.append({name, fixed(zv, decimals), fixed(kv, decimals), signedFixed(kv - zv, decimals),
                     zv, kv, kv - zv});
    };
    // Rates are fractions. The difference is shown in percentage points: z 0.05 and k 0.0725 show
    // "+2.25%", while differenceValue stays 0.0225.
    auto rate = [&rows](const QString &name, double zv, double kv) {
        rows.append({name, percent(zv), percent(kv), signedFixed((kv - zv) * 100, 2, "%"), zv, kv,
                     kv - zv});
    };
    add(QStringLiteral("单字"), z.characters, k.characters, 0);
    add(QStringLiteral("最长码长"), z.maxCodeLength, k.maxCodeLength, 0);
    auto format = [](const Evaluation &ev) {
        return ev.raceTable ? QStringLiteral("赛码格式") : QStringLiteral("普通码表");
    };
    // The format row has no difference text; its values are 0 or 1 from raceTable, and its
    // differenceValue is fixed at 0.
    rows.append({QStringLiteral("码表格式"), format(z), format(k), QString(), double(z.raceTable),
                 double(k.raceTable), 0});
    // Character sets are paired by index, up to the shorter list, and each row takes the
    // champion's set name; sets past that length get no row.
    for (int i = 0; i < std::min(z.charsets.size(), k.charsets.size()); ++i) {
        const CharSetFigures &a = z.charsets[i];
        const CharSetFigures &b = k.charsets[i];
        add(a.name + QStringLiteral("收录"), a.present, b.present, 0);
        add(a.name + QStringLiteral("全码重码组数"), a.fullGroups, b.fullGroups, 0);
        add(a.name + QStringLiteral("全码重码字数"), a.fullChars, b.fullChars, 0);
        add(a.name + QStringLiteral("简码重码组数"), a.shortGroups, b.shortGroups, 0);
        add(a.name + QStringLiteral("简码重码字数"), a.shortChars, b.shortChars, 0);
        add(a.name + QStringLiteral("最大候选"), a.maxCandidates, b.maxCandidates, 0);
    }
    // The total is printed with up to 15 significant digits instead of fixed decimals, so it
    // bypasses signedFixed and gets its "+" by hand below.
    rows.append({QStringLiteral("总频率"), QString::number(z.total, 'g', 15),
                 QString::number(k.total, 'g', 15), QString::number(k.total - z.total, 'g', 15),
                 z.total, k.total, k.total - z.total});
    // Only a positive raw difference gets "+"; zero prints as "0" and negatives keep their own
    // sign.
    if (rows.last().differenceValue > 0)
        rows.last().difference.prepend(QLatin1Char('+'));
    rate(QStringLiteral("选重率（按频率）全码"), z.fullByFrequency, k.fullByFrequency);
    rate(QStringLiteral("选重率（按频率）简码"), z.shortByFrequency, k.shortByFrequency);
    rate(QStringLiteral("选重率（实打）全码"), z.fullAsTyped, k.fullAsTyped);
    rate(QStringLiteral("选重率（实打）简码"), z.shortAsTyped, k.shortAsTyped);
    add(QStringLiteral("平均码长 全码"), z.fullCodeLength, k.fullCodeLength, 4);
    add(QStringLiteral("平均码长 简码"), z.shortCodeLength, k.shortCodeLength, 4);
    add(QStringLiteral("当量 全码"), z.fullEquivalent, k.fullEquivalent, 3);
    add(QStringLiteral("当量 简码"), z.shortEquivalent, k.shortEquivalent, 3);
    return rows;
}

// Sections in order: header figures, static duplicates per character set, frequency-weighted
// figures, the short-code efficiency curve, key heat, then a closing ruler.
QString evaluationReport(const Evaluation &ev)
{
    QString r = ruler(QStringLiteral("码表评测"));
    r += QStringLiteral("单字：%1个\n").arg(ev.characters);
    r += QStringLiteral("最长码长：%1\n").arg(ev.maxCodeLength);
    r += ev.raceTable ? QStringLiteral("码表格式：赛码格式\n")
                      : QStringLiteral("码表格式：普通码表（文件顺序为候选顺序）\n");

    r += ruler(QStringLiteral("静态重码"));
    r += QStringLiteral("字集\t字数\t收录\t全码重码组数\t全码重码字数\t简码重码组数\t简码重码字数"
                        "\t最大候选\n");
    for (const CharSetFigures &s : ev.charsets) {
        // The largest candidate count is followed by up to 10 of its codes in full-width
        // parentheses, joined by 、; with 12 codes the first 10 show, then "……".
        QString largest = QString::number(s.maxCandidates);
        if (!s.maxCandidateCodes.isEmpty()) {
            const QStringList shown = s.maxCandidateCodes.mid(0, 10);
            largest += QStringLiteral("（%1%2）")
                           .arg(shown.join(QStringLiteral("、")),
                                s.maxCandidateCodes.size() > shown.size() ? QStringLiteral("……")
                                                                          : QString());
        }
        r += QStringLiteral("%1\t%2\t%3\t%4\t%5\t%6\t%7\t%8\n")
                 .arg(s.name)
                 .arg(s.size)
                 .arg(s.present)
                 .arg(s.fullGroups)
                 .arg(s.fullChars)
                 .arg(s.shortGroups)
                 .arg(s.shortChars)
                 .arg(largest);
    }

    r += ruler(QStringLiteral("频率加权"));
    // 'g' with 15 digits prints a whole-number total without decimals and keeps a fractional total
    // close to double precision.
    r += QStringLiteral("总频率：%1\n").arg(QString::number(ev.total, 'g', 15));
    r += QStringLiteral("选重率（按频率）：全码 %1 简码 %2\n")
             .arg(percent(ev.fullByFrequency), percent(ev.shortByFrequency));
    r += QStringLiteral("选重率（实打）：全码 %1 简码 %2\n")
             .arg(percent(ev.fullAsTyped), percent(ev.shortAsTyped));
    r += QStringLiteral("平均码长：全码 %1 简码 %2\n")
             .arg(fixed(ev.fullCodeLength, 4), fixed(ev.shortCodeLength, 4));
    r += QStringLiteral("当量：全码 %1 简码 %2\n")
             .arg(fixed(ev.fullEquivalent, 3), fixed(ev.shortEquivalent, 3));

    r += ruler(QStringLiteral("简码效率"));
    r += QStringLiteral("简码数\t平均码长\n");
    for (const EfficiencyPoint &p : ev.shortCodeEfficiency)
        r += QStringLiteral("%1\t%2\n").arg(p.n).arg(fixed(p.codeLength, 4));

    r += ruler(QStringLiteral("键位热度"));
    r += QStringLiteral("键\t比率\n");
    // Key heat is copied out of the map and ordered by share, highest first; stable_sort keeps
    // keys with equal shares in the map's iteration order.
    QVector<QPair<QString, double>> keys;
    for (auto it = ev.keyHeat.cbegin(); it != ev.keyHeat.cend(); ++it)
        keys.append({it.key(), it.value()});
    std::stable_sort(keys.begin(), keys.end(),
                     [](const auto &a, const auto &b) { return a.second > b.second; });
    for (const auto &k : keys)
        r += k.first + QLatin1Char('\t') + percent(k.second) + QLatin1Char('\n');
    r += ruler(QStringLiteral("评测结束"));
    return r;
}

// The same figures as the report, unrounded. Character sets are keyed by name, so a later set with
// the same name replaces an earlier one; the curve stays an array in evaluation order.
QJsonObject evaluationJson(const Evaluation &ev)
{
    QJsonObject sets;
    for (const CharSetFigures &s : ev.charsets) {
        sets.insert(s.name, QJsonObject{{QStringLiteral("size"), s.size},
                                        {QStringLiteral("present"), s.present},
                                        {QStringLiteral("fullGroups"), s.fullGroups},
                                        {QStringLiteral("fullChars"), s.fullChars},
                                        {QStringLiteral("shortGroups"), s.shortGroups},
                                        {QStringLiteral("shortChars"), s.shortChars},
                                        {QStringLiteral("maxCandidates"), s.maxCandidates},
                                        {QStringLiteral("maxCandidateCodes"),
                                         QJsonArray::fromStringList(s.maxCandidateCodes)}});
    }
    QJsonArray curve;
    for (const EfficiencyPoint &p : ev.shortCodeEfficiency)
        curve.append(QJsonObject{{QStringLiteral("n"), p.n},
                                 {QStringLiteral("codeLength"), number(p.codeLength)}});
    QJsonObject heat;
    for (auto it = ev.keyHeat.cbegin(); it != ev.keyHeat.cend(); ++it)
        heat.insert(it.key(), it.value());
    return {
        {QStringLiteral("characters"), ev.characters},
        {QStringLiteral("maxCodeLength"), ev.maxCodeLength},
        {QStringLiteral("raceTable"), ev.raceTable},
        {QStringLiteral("charsets"), sets},
        {QStringLiteral("frequencyTotal"), ev.total},
        {QStringLiteral("selection"),
         QJsonObject{{QStringLiteral("fullByFrequency"), number(ev.fullByFrequency)},
                     {QStringLiteral("shortByFrequency"), number(ev.shortByFrequency)},
                     {QStringLiteral("fullAsTyped"), number(ev.fullAsTyped)},
                     {QStringLiteral("shortAsTyped"), number(ev.shortAsTyped)}}},
        {QStringLiteral("codeLength"), pair(ev.fullCodeLength, ev.shortCodeLength)},
        {QStringLiteral("shortCodeEfficiency"), curve},
        {QStringLiteral("equivalent"), pair(ev.fullEquivalent, ev.shortEquivalent)},
        {QStringLiteral("keyHeat"), heat},
    };
}

} // namespace lingbo
