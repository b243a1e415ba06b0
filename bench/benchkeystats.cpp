// Times the key-stream statistics and their pictures on a race of a long article.
// usage: lingbo-bench-keystats TABLE1 TABLE2 ARTICLE [SIZE]
// SIZE (default 1000000) takes the article's first SIZE characters, repeating it if
// it is shorter. Runs on the offscreen platform unless another is chosen.
#include <QElapsedTimer>
#include <QGuiApplication>

#include <cstdio>

#include "driver/racedriver.h"
#include "keystats/keystats.h"
#include "race/article.h"
#include "race/keystream.h"
#include "render/keystatspictures.h"
#include "text/textdecode.h"

using namespace lingbo;

namespace
{

template <typename F> double timed(F &&f)
{
    QElapsedTimer t;
    t.start();
    f();
    return t.nsecsElapsed() / 1e9;
}

} // namespace

int main(int argc, char **argv)
{
    // Set before the application object is built, since the platform is chosen then; a platform
    // the user already set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc < 4) {
        std::fprintf(stderr, "usage: lingbo-bench-keystats TABLE1 TABLE2 ARTICLE [SIZE]\n");
        return 2;
    }
    // A SIZE that is not a number reads as 0, which leaves the article empty.
    const int size = argc > 4 ? QString::fromLocal8Bit(argv[4]).toInt() : 1000000;
    QString text;
    // An article that normalises to nothing is refused as well: with an empty source the repeat
    // loop below would never grow the article and would never end.
    if (!readTextFile(QString::fromLocal8Bit(argv[3]), text) || normaliseArticle(text).isEmpty()) {
        std::fprintf(stderr, "cannot read the article %s\n", argv[3]);
        return 2;
    }
    const QString source = normaliseArticle(text);
    QString article;
    article.reserve(size);
    // Appends the source whole until the last piece, which is cut to fit: a 300-character source
    // and SIZE 1000 gives 300, 300, 300, then 100.
    while (article.size() < size)
        article += source.left(size - article.size());

    RaceSetup setup;
    setup.article = article;
    setup.champion = openEntrant(QString::fromLocal8Bit(argv[1]));
    setup.challenger = openEntrant(QString::fromLocal8Bit(argv[2]));
    RaceOutcome race;
    const double raced = timed([&] { race = runRace(setup); });

    // The statistics member is left empty here and filled in by the timed keyStats step below.
    NamedKeyStats z{QStringLiteral("擂主"), setup.champion.name, {}};
    NamedKeyStats k{QStringLiteral("擂客"), setup.challenger.name, {}};
    QString zKeys, kKeys;
    // Building the key streams is timed apart from the statistics, so each cost shows separately.
    const double streams = timed([&] {
        zKeys = keyStream(race.champion.tally.keySequence);
        kKeys = keyStream(race.challenger.tally.keySequence);
    });
    const double stats = timed([&] {
        z.stats = keyStats(zKeys);
        k.stats = keyStats(kKeys);
    });
    std::printf("article %d chars; keys %lld / %lld\n", int(article.size()),
                static_cast<long long>(z.stats.keys), static_cast<long long>(k.stats.keys));
    std::printf("  race (both sides, setup)     %8.3f s\n", raced);
    std::printf("  key streams (both sides)     %8.3f s\n", streams);
    std::printf("  key statistics (both sides)  %8.3f s\n", stats);
    // The pictures are drawn once with the default style and once with the print style; each line
    // reports that style's scale.
    for (const PictureStyle &style : {PictureStyle(), PictureStyle::print()}) {
        QVector<NamedPicture> pictures;
        const double drawn = timed([&] {
            pictures = keyStatsPictures({QString(), KeyRoute::Race, z, k}, style);
        });
        std::printf("  five pictures at %.0fx         %8.3f s\n", style.scale, drawn);
    }
    return 0;
}
