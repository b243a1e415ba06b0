/*
 * Renders an Evaluation two ways. evaluationReport builds a text report whose sections are
 * separated by dashed rulers, and evaluationJson builds a JSON object with the same figures. Both
 * pass figures through helpers that turn NaN into a marker, "-" in the text and null in the JSON,
 * so a figure with nothing to weigh never shows as a number. The text rounds to fixed decimals or
 * percentages, while the JSON keeps the doubles unrounded. The two functions share no state and
 * may be called in either order.
 */
#include "evaluationreport.h"

#include <QJsonArray>

#include <algorithm>
#include <cmath>

namespace lingbo
{

namespace
{

// Twenty dashes on each side of the name, then a newline, so every section heading has the same
// frame.
QString ruler(const QString &name)
{
    const QString dashes(20, QLatin1Char('-'));
    return dashes + name + dashes + QLatin1Char('\n');
}

// For example, fixed(2.5, 4) gives "2.5000", and a NaN gives "-" whatever the decimals.
QString fixed(double v, int decimals)
{
    return std::isnan(v) ? QStringLiteral("-") : QString::number(v, 'f', decimals);
}

// Takes a fraction, not a percentage: percent(0.1234) gives "12.34%", with two decimals always.
QString percent(double v)
{
    return std::isnan(v) ? QStringLiteral("-") : QString::number(v * 100, 'f', 2) + '%';
}

// A default-constructed QJsonValue is null, which is how NaN figures reach the JSON.
QJsonValue number(double v)
{
    return std::isnan(v) ? QJsonValue() : QJsonValue(v);
}

// Each half goes through number() on its own, so one side can be null while the other holds a
// value.
QJsonObject pair(double full, double shortest)
{
    return {{QStringLiteral("full"), number(full)}, {QStringLiteral("short"), number(shortest)}};
}

} // namespace

QString evaluationReport(const Evaluation &ev)
{
    // The sections are appended in a fixed order: header, static duplicates, frequency-weighted
    // figures, short-code efficiency, key heat, and a closing ruler.
    QString r = ruler(QStringLiteral("码表评测"));
    r += QStringLiteral("单字：%1个\n").arg(ev.characters);
    r += QStringLiteral("最长码长：%1\n").arg(ev.maxCodeLength);
    r += ev.raceTable ? QStringLiteral("码表格式：赛码格式\n")
                      : QStringLiteral("码表格式：普通码表（文件顺序为候选顺序）\n");

    r += ruler(QStringLiteral("静态重码"));
    r += QStringLiteral("字集\t字数\t收录\t全码重码组数\t全码重码字数\t简码重码组数\t简码重码字数"
                        "\t最大候选\n");
    // Each charset gives one row of eight tab-separated columns, in the same order as the header
    // above.
    for (const CharSetFigures &s : ev.charsets) {
        QString largest = QString::number(s.maxCandidates);
        // At most ten codes are listed after the largest candidate count, joined by 、, with ……
        // when more exist. With 12 codes, the first ten are shown followed by ……. An empty list
        // leaves the bare number.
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
    // The 'g' format with 15 significant digits keeps the total's precision without forcing
    // decimals on whole numbers.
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
    // The heat map is copied into pairs so the rows can be ordered by ratio, highest first.
    // stable_sort keeps the map's iteration order among equal ratios.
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

QJsonObject evaluationJson(const Evaluation &ev)
{
    QJsonObject sets;
    // Charsets are keyed by name, so a later set with the same name replaces an earlier one in the
    // JSON. The text report lists both.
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
    // Heat values are inserted as they are, without going through number().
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
