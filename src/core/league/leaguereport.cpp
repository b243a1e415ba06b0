/*
 * Formats a LeagueOutcome as aligned text, Markdown, CSV or JSON. Each row's cells come from
 * rankingCells through plainCells. When the outcome has limits, the two limit columns are inserted
 * after 码长, the same as leagueColumns does for the header, so cells and header must keep the same
 * order. Text and Markdown print one table per article, grouped from consecutive results, then the
 * overall table and any notes; CSV adds an article column; JSON uses named fields.
 */
#include "leaguereport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace lingbo
{

namespace
{

// Added to a place when the table has missing characters.
const QString kStar = QStringLiteral("*");

QStringList plainCells(const LeagueResult &r);
QStringList plainCells(const LeagueOverall &o);

// 理论码长 and 码均当量 go after 码长.
void withLimitColumns(QStringList &cells, const QString &limitCodeLength, const QString &perKey)
{
    // perKey goes in first and is pushed to index 5 by the second insert, giving 码长, 理论码长, 码均当量,
    // 选重率.
    cells.insert(4, perKey);
    cells.insert(4, limitCodeLength);
}

QString placeText(int rank, qint64 missing)
{
    // Rank 0 shows as "-"; e.g. rank 2 with 3 missing gives "2*".
    if (rank == 0)
        return QStringLiteral("-");
    return QString::number(rank) + (missing > 0 ? kStar : QString());
}

// Columns a terminal shows: CJK and full-width forms take two.
int displayWidth(const QString &s)
{
    // UTF-16 units from U+1100 up count as two columns, except low surrogates; everything else
    // counts as one.
    int w = 0;
    for (QChar c : s)
        w += (c.unicode() >= 0x1100 && !c.isLowSurrogate()) ? 2 : 1;
    return w;
}

QString alignedTable(const QStringList &header, const QVector<QStringList> &rows)
{
    // Each column is as wide as its widest cell, header included.
    QVector<int> widths(header.size());
    for (int i = 0; i < header.size(); ++i)
        widths[i] = displayWidth(header.at(i));
    for (const QStringList &row : rows) {
        for (int i = 0; i < row.size(); ++i)
            widths[i] = std::max(widths[i], displayWidth(row.at(i)));
    }
    QString text;
    auto line = [&](const QStringList &cells) {
        QString l;
        for (int i = 0; i < cells.size(); ++i) {
            l += cells.at(i);
            if (i + 1 < cells.size())
                l += QString(widths[i] - displayWidth(cells.at(i)) + 2, QLatin1Char(' '));
        }
        // Trailing spaces are removed, so empty last cells leave no blanks at the end of a line.
        while (l.endsWith(QLatin1Char(' ')))
            l.chop(1);
        text += l + QLatin1Char('\n');
    };
    line(header);
    for (const QStringList &row : rows)
        line(row);
    return text;
}

QString markdownTable(const QStringList &header, const QVector<QStringList> &rows)
{
    auto line = [](const QStringList &cells) {
        QStringList escaped;
        // Pipes are escaped so cell text cannot split a column; c is a copy, so the caller's list
        // is left unchanged.
        for (QString c : cells)
            escaped << c.replace(QLatin1Char('|'), QLatin1String("\\|"));
        return QStringLiteral("| ") + escaped.join(QStringLiteral(" | ")) + QStringLiteral(" |\n");
    };
    QString text = line(header);
    // The separator row has one "---|" per header column.
    text +=
        QStringLiteral("|") + QStringLiteral("---|").repeated(header.size()) + QLatin1Char('\n');
    for (const QStringList &row : rows)
        text += line(row);
    return text;
}

QString csvField(const QString &s)
{
    // A field is quoted only when it holds a comma, a quote, CR or LF, and inner quotes are
    // doubled: a"b becomes "a""b".
    if (!s.contains(QLatin1Char(',')) && !s.contains(QLatin1Char('"')) &&
        !s.contains(QLatin1Char('\n')) && !s.contains(QLatin1Char('\r')))
        return s;
    QString q = s;
    q.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

QString csvLine(const QStringList &cells)
{
    QStringList fields;
    for (const QString &c : cells)
        fields << csvField(c);
    return fields.join(QLatin1Char(',')) + QStringLiteral("\r\n");
}

QJsonValue rankValue(int rank)
{
    // Rank 0 (not ranked) becomes JSON null.
    return rank == 0 ? QJsonValue() : QJsonValue(rank);
}

QJsonObject resultJson(const LeagueResult &r)
{
    return QJsonObject{{QStringLiteral("table"), r.tableName},
                       {QStringLiteral("article"), r.articleName},
                       {QStringLiteral("articleLength"), r.articleLength},
                       {QStringLiteral("keyCount"), r.keyCount},
                       {QStringLiteral("speedText"), r.speedText},
                       {QStringLiteral("codeLengthText"), r.codeLengthText},
                       {QStringLiteral("selectionRateText"), r.selectionRateText},
                       {QStringLiteral("wordRateText"), r.wordRateText},
                       {QStringLiteral("spaceCount"), r.spaceCount},
                       {QStringLiteral("missing"), r.missing},
                       {QStringLiteral("rank"), rankValue(r.rank)},
                       {QStringLiteral("mark"), leagueMark(r.state, r.missing)}};
}

QJsonObject overallJson(const LeagueOverall &o)
{
    return QJsonObject{{QStringLiteral("table"), o.tableName},
                       {QStringLiteral("keyCount"), double(o.keyCount)},
                       {QStringLiteral("typedChars"), double(o.typedChars)},
                       {QStringLiteral("speedText"), o.speedText},
                       {QStringLiteral("codeLengthText"), o.codeLengthText},
                       {QStringLiteral("selectionRateText"), o.selectionRateText},
                       {QStringLiteral("wordRateText"), o.wordRateText},
                       {QStringLiteral("spaceCount"), double(o.spaceCount)},
                       {QStringLiteral("missing"), double(o.missing)},
                       {QStringLiteral("rank"), rankValue(o.rank)},
                       {QStringLiteral("mark"), leagueMark(o.state, o.missing)}};
}

QJsonObject withLimitJson(QJsonObject o, bool limit, const QString &limitCodeLength,
                          const QString &perKey)
{
    // The limit keys appear only when the outcome figured limits, so JSON without equivalents has
    // neither key.
    if (limit) {
        o.insert(QStringLiteral("limitCodeLengthText"), limitCodeLength);
        o.insert(QStringLiteral("perKeyEquivalentText"), perKey);
    }
    return o;
}

// Consecutive results of one article.
QVector<QVector<LeagueResult>> byArticle(const QVector<LeagueResult> &results)
{
    // Only consecutive results are grouped, so this relies on results being sorted by article, as
    // rankResults leaves them; a later run of the same article would open a new group.
    QVector<QVector<LeagueResult>> groups;
    for (const LeagueResult &r : results) {
        if (groups.isEmpty() || groups.last().first().article != r.article)
            groups.append(QVector<LeagueResult>());
        groups.last().append(r);
    }
    return groups;
}

QString titleOf(const QVector<LeagueResult> &group)
{
    // The title comes from the group's first row.
    return QStringLiteral("%1（%2字）")
        .arg(group.first().articleName)
        .arg(group.first().articleLength);
}

QString overallTitle()
{
    return QStringLiteral("总排名（全部赛文：总键数 ÷ 总打出字数）");
}

bool anyMissing(const LeagueOutcome &o)
{
    // The overall rows are checked because each sums missing over all of its table's results.
    for (const LeagueOverall &row : o.overall) {
        if (row.missing > 0)
            return true;
    }
    return false;
}

} // namespace

bool leagueFormatFromName(const QString &name, LeagueFormat &format)
{
    // An unknown name returns false and leaves format unchanged.
    if (name == QLatin1String("text"))
        format = LeagueFormat::Text;
    else if (name == QLatin1String("csv"))
        format = LeagueFormat::Csv;
    else if (name == QLatin1String("json"))
        format = LeagueFormat::Json;
    else if (name == QLatin1String("markdown"))
        format = LeagueFormat::Markdown;
    else
        return false;
    return true;
}

QStringList leagueColumns(bool withLimit)
{
    QStringList columns{
        QStringLiteral("名次"),   QStringLiteral("输入法"), QStringLiteral("速度"),
        QStringLiteral("码长"),   QStringLiteral("选重率"), QStringLiteral("打词率"),
        QStringLiteral("空格数"), QStringLiteral("缺字"),   QStringLiteral("键数"),
        QStringLiteral("字数"),   QStringLiteral("标记")};
    if (withLimit)
        withLimitColumns(columns, QStringLiteral("理论码长"), QStringLiteral("码均当量"));
    return columns;
}

QString leagueMark(TableState state, qint64 missing)
{
    // A table that is not Ok is marked with its state, whatever its missing count.
    if (state != TableState::Ok)
        return tableStateText(state);
    return missing > 0 ? QStringLiteral("有缺字") : QString();
}

QString leagueMissingNote()
{
    return QStringLiteral("* 有缺字：速度只算打出的字，与无缺字者不可比");
}

QStringList leagueCells(const LeagueResult &r, bool withLimit)
{
    QStringList cells = plainCells(r);
    if (withLimit)
        withLimitColumns(cells, r.limitCodeLengthText, r.perKeyText);
    return cells;
}

QStringList leagueCells(const LeagueOverall &o, bool withLimit)
{
    QStringList cells = plainCells(o);
    if (withLimit)
        withLimitColumns(cells, o.limitCodeLengthText, o.perKeyText);
    return cells;
}

namespace
{

// One row of a per-article or the overall ranking; they differ only in where the
// characters typed come from.
template <typename Row> QStringList rankingCells(const Row &r, qint64 typedChars)
{
    // Eleven cells to match leagueColumns: place "-", the name, eight blanks and the state mark.
    if (r.state != TableState::Ok)
        return {placeText(0, 0),       r.tableName, {}, {}, {}, {}, {}, {}, {}, {},
                leagueMark(r.state, 0)};
    return {placeText(r.rank, r.missing),
            r.tableName,
            r.speedText,
            r.codeLengthText,
            r.selectionRateText,
            r.wordRateText,
            QString::number(r.spaceCount),
            QString::number(r.missing),
            QString::number(r.keyCount),
            QString::number(typedChars),
            leagueMark(r.state, r.missing)};
}

QStringList plainCells(const LeagueResult &r)
{
    return rankingCells(r, r.typedChars());
}

QStringList plainCells(const LeagueOverall &o)
{
    return rankingCells(o, o.typedChars);
}

} // namespace

QJsonObject leagueJson(const LeagueOutcome &outcome)
{
    const bool limit = outcome.withLimit;
    QJsonArray results, overall;
    for (const LeagueResult &r : outcome.results)
        results.append(withLimitJson(resultJson(r), limit, r.limitCodeLengthText, r.perKeyText));
    for (const LeagueOverall &o : outcome.overall)
        overall.append(withLimitJson(overallJson(o), limit, o.limitCodeLengthText, o.perKeyText));
    QJsonObject root{{QStringLiteral("results"), results}, {QStringLiteral("overall"), overall}};
    if (outcome.cancelled)
        root.insert(QStringLiteral("cancelled"), true);
    return root;
}

QString leagueText(const LeagueOutcome &outcome, LeagueFormat format)
{
    const auto groups = byArticle(outcome.results);
    const bool limit = outcome.withLimit;
    QVector<QStringList> overallRows;
    for (const LeagueOverall &o : outcome.overall)
        overallRows << leagueCells(o, limit);

    switch (format) {
    case LeagueFormat::Json:
        // The same document leagueJson builds, indented.
        return QString::fromUtf8(
            QJsonDocument(leagueJson(outcome)).toJson(QJsonDocument::Indented));
    case LeagueFormat::Csv: {
        // Plain place numbers: the mark has its own column. Overall rows have no article.
        QString text = csvLine(QStringList{QStringLiteral("赛文")} + leagueColumns(limit));
        auto plain = [](QStringList cells) {
            // The star is removed and "-" cleared, so the place column holds only numbers or
            // nothing.
            cells[0].remove(kStar);
            if (cells[0] == QLatin1String("-"))
                cells[0].clear();
            return cells;
        };
        for (const LeagueResult &r : outcome.results)
            text += csvLine(QStringList{r.articleName} + plain(leagueCells(r, limit)));
        for (const QStringList &row : qAsConst(overallRows))
            text += csvLine(QStringList{QString()} + plain(row));
        return text;
    }
    case LeagueFormat::Text:
    case LeagueFormat::Markdown: {
        const bool md = format == LeagueFormat::Markdown;
        auto table = [&](const QVector<QStringList> &rows) {
            return md ? markdownTable(leagueColumns(limit), rows)
                      : alignedTable(leagueColumns(limit), rows);
        };
        auto heading = [&](const QString &title) {
            return md ? QStringLiteral("## ") + title + QStringLiteral("\n\n")
                      : title + QLatin1Char('\n');
        };
        QString text;
        for (const auto &group : groups) {
            QVector<QStringList> rows;
            for (const LeagueResult &r : group)
                rows << leagueCells(r, limit);
            text += heading(titleOf(group)) + table(rows) + QLatin1Char('\n');
        }
        // The overall table comes after every article's table.
        text += heading(overallTitle()) + table(overallRows);
        if (anyMissing(outcome))
            text += QLatin1Char('\n') + leagueMissingNote() + QLatin1Char('\n');
        if (outcome.cancelled)
            text += QStringLiteral("\n已取消：只列出已赛完的场次\n");
        return text;
    }
    }
    return {};
}

} // namespace lingbo
