/*
 * Turns a LeagueRequest into a LeagueSetup. It uses the built-in equivalents only when the limit
 * is asked for, takes the race options and a clamped rate from the settings, and opens the symbol
 * file and the tables through the request's opener. Articles already read come first, then each
 * article path in order, which is kept as a path to stream or read whole.
 */
#include "leaguesetup.h"

#include <QFileInfo>

#include "limit/equivalents.h"
#include "race/article.h"
#include "race/codetable.h"
#include "settings/datafolders.h"
#include "text/textdecode.h"

namespace lingbo
{

LeagueSetup buildLeagueSetup(const LeagueRequest &request, QStringList *notes)
{
    auto note = [notes](const QString &line) {
        if (notes)
            notes->append(line);
    };
    LeagueSetup setup;
    setup.equivalents = request.limit ? &Equivalents::builtIn() : nullptr;
    setup.base = raceSetup(request.settings);
    // The request's rate is used only when rateGiven is set, otherwise the settings' Jj; both pass
    // through clampRate.
    setup.base.rate = clampRate(request.rateGiven ? request.rate : request.settings.Jj);
    openSymbols(setup.base, request.symbolsPath.isEmpty() ? symbolFilePath() : request.symbolsPath);
    setup.tables = openLeagueTables(request.tablePaths, request.jobs, request.open);
    setup.articles = request.articles;
    for (const QString &path : request.articlePaths) {
        const QFileInfo info(path);
        // A negative streamFrom never streams, and an empty file is always read whole, so it is
        // left out below as empty.
        if (request.streamFrom >= 0 && info.isFile() && info.size() >= request.streamFrom &&
            info.size() > 0) {
            setup.articles.append({escapeControls(contestantName(path)), QString(), path});
            continue;
        }
        QString text;
        QString why;
        if (!readTextFile(path, text, &why)) {
            note(QStringLiteral("cannot read the article %1: %2; left out")
                     .arg(escapeControls(path), why));
            continue;
        }
        text = normaliseArticle(text);
        if (text.isEmpty()) {
            note(QStringLiteral("%1: 赛文不能为空！ left out").arg(escapeControls(path)));
            continue;
        }
        setup.articles.append({escapeControls(contestantName(path)), text, QString()});
    }
    return setup;
}

} // namespace lingbo
