/*
 * Measures a code table against character frequencies: how much weight collides on shared codes,
 * how long the typed codes are, how often a selection key is needed, what the key pairs cost and
 * how much short codes save. frequenciesFromList and frequenciesFromArticle build the frequencies.
 * evaluateTable parses the table into entries, picks each character's longest and shortest entry,
 * turns them into the keys actually typed and passes them to the helpers above it. Weighted
 * figures are long-double sums divided by the total frequency of the table's characters, and NaN
 * when that total is zero.
 */
#include "evaluation.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <vector>

#include "race/keystream.h"
#include "text/linepieces.h"

namespace lingbo
{

namespace
{

constexpr double kNone = std::numeric_limits<double>::quiet_NaN();

// code is the code as written. base is that code without its selection for a race table, and the
// same view for a plain table. Both are views into the table text, so that text must outlive the
// entries.
struct Entry {
    uint cp;
    QStringView code;
    QStringView base;
    int position = 0; // among the distinct characters of a plain table's code
};

// full and shortest index into the entries, and fullCode and shortCode are filled in only after
// every entry is known.
struct Char {
    uint cp;
    double f = 0;
    int full = -1; // entry indices
    int shortest = -1;
    QString fullCode; // actual codes
    QString shortCode;
};

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Race codes carry their selection: digits, then possibly the space that commits.
QStringView raceBase(QStringView code)
{
    // Trailing digits go first, then one underscore. "abc_2", "abc_" and "abc2" all give "abc",
    // while "ab2_" gives "ab2".
    int n = int(code.size());
    while (n > 0 && isDigit(code.at(n - 1)))
        --n;
    if (n > 0 && code.at(n - 1) == QLatin1Char('_'))
        --n;
    return code.left(n);
}

template <typename F> void forEachLine(const QString &text, F f)
{
    // Lines are split at '\n' and lose one trailing '\r'. A final newline adds no empty line, but
    // blank lines in between are still passed on.
    const QStringView all(text);
    int start = 0;
    while (start < all.size()) {
        int end = text.indexOf(QLatin1Char('\n'), start);
        if (end < 0)
            end = int(all.size());
        QStringView line = all.mid(start, end - start);
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        f(line);
        start = end + 1;
    }
}

// The selection keys 2 and 3 are typed as ; and ' by the speed tables' convention.
QString asKeys(const QString &code)
{
    // Only a single trailing 2 or 3 is mapped: "ab2" becomes "ab;" and "ab3" becomes "ab'", while
    // "ab12" and "ab_" stay as they are.
    int n = code.size();
    while (n > 0 && isDigit(code.at(n - 1)))
        --n;
    if (code.size() - n == 1 && code.at(n) == QLatin1Char('2'))
        return code.left(n) + QLatin1Char(';');
    if (code.size() - n == 1 && code.at(n) == QLatin1Char('3'))
        return code.left(n) + QLatin1Char('\'');
    return code;
}

// Sums of frequencies × key counts run in long double: each frequency is finite and
// their total fits a double, so no product or sum of them can overflow here.
using Sum = long double;

void addPairs(const QString &keys, double f, const Equivalents &eq, Sum &sum, Sum &mass)
{
    // An adjacent key pair counts only if the equivalents table covers it. It adds tenths/10 × f
    // to sum and f to mass, so sum/mass is the frequency-weighted mean over the covered pairs.
    // "abc" with f = 2 adds at most two pairs, each adding 2 to mass.
    for (int i = 0; i + 1 < keys.size(); ++i) {
        const QChar a = keyOf(keys.at(i)), b = keyOf(keys.at(i + 1));
        if (eq.covers(a, b)) {
            sum += eq.tenths(a, b) / Sum(10) * f;
            mass += f;
        }
    }
}

void duplicates(const QVector<Char> &chars, const QVector<Entry> &entries, int Char::*which,
                const QSet<uint> &set, int &groups, int &members, QHash<QStringView, int> &sizes)
{
    // sizes counts, for each base code of the chosen entry, how many of the set's characters use
    // it. A code shared by k ≥ 2 characters adds one group and k members.
    sizes.clear();
    for (const Char &c : chars) {
        if (set.contains(c.cp))
            ++sizes[entries[c.*which].base];
    }
    groups = members = 0;
    for (auto it = sizes.cbegin(); it != sizes.cend(); ++it) {
        if (it.value() >= 2) {
            ++groups;
            members += it.value();
        }
    }
}

CharSetFigures setFigures(const CharSet &set, const QVector<Char> &chars,
                          const QVector<Entry> &entries)
{
    CharSetFigures s;
    s.name = set.name;
    s.size = set.chars.size();
    QHash<QStringView, int> sizes;
    // Full codes are counted last on purpose: sizes keeps the last call's counts, and present and
    // maxCandidates read them. Swapping these two calls would report short-code groups instead.
    duplicates(chars, entries, &Char::shortest, set.chars, s.shortGroups, s.shortChars, sizes);
    duplicates(chars, entries, &Char::full, set.chars, s.fullGroups, s.fullChars, sizes);
    // The counts add up to the number of the set's characters found in the table.
    for (auto it = sizes.cbegin(); it != sizes.cend(); ++it) {
        s.present += it.value();
        s.maxCandidates = std::max(s.maxCandidates, it.value());
    }
    if (s.maxCandidates >= 2) {
        for (auto it = sizes.cbegin(); it != sizes.cend(); ++it) {
            if (it.value() == s.maxCandidates)
                s.maxCandidateCodes.append(it.key().toString());
        }
        // QHash order is arbitrary, so the codes are sorted to keep the output stable.
        std::sort(s.maxCandidateCodes.begin(), s.maxCandidateCodes.end());
    }
    return s;
}

double byFrequency(const QVector<Char> &chars, const QVector<Entry> &entries, int Char::*which,
                   Sum total)
{
    struct Group {
        Sum sum = 0;
        double max = 0;
    };
    // Every character counts here, not only a set's. Within each code only the most frequent
    // candidate is free and the rest is lost: candidates of 5, 3 and 2 lose 5, which over a total
    // of 100 gives 0.05.
    QHash<QStringView, Group> groups;
    for (const Char &c : chars) {
        Group &g = groups[entries[c.*which].base];
        g.sum += c.f;
        g.max = std::max(g.max, c.f);
    }
    Sum lost = 0;
    for (const Group &g : groups)
        lost += g.sum - g.max;
    return double(lost / total);
}

QVector<EfficiencyPoint> efficiency(const QVector<Char> &chars, int maxLength)
{
    QVector<EfficiencyPoint> curve;
    Sum weight = 0, fullKeys = 0;
    std::vector<Sum> gains; // Qt's containers do not align long double
    for (const Char &c : chars) {
        // A zero-weight character adds neither weight nor gain.
        if (c.f <= 0)
            continue;
        weight += c.f;
        fullKeys += Sum(c.f) * c.fullCode.size();
        // A gain is the number of keys a short code saves, times its frequency: f = 10, a 4-key
        // full code and a 2-key short code give 20. Only short codes shorter than the longest base
        // code qualify.
        if (c.shortCode.size() < c.fullCode.size() && c.shortCode.size() < maxLength)
            gains.push_back(Sum(c.f) * (c.fullCode.size() - c.shortCode.size()));
    }
    if (weight <= 0)
        return curve;
    // equal gains keep table order, though only their sum matters here
    std::stable_sort(gains.begin(), gains.end(), std::greater<Sum>());
    Sum saved = 0;
    int used = 0;
    // Point n uses the n largest gains, (fullKeys − saved)/weight. So n = 0 is the mean full code
    // length, and steps beyond the number of gains repeat the last value.
    for (int n : efficiencySteps()) {
        for (; used < n && used < int(gains.size()); ++used)
            saved += gains[used];
        curve.append({n, double((fullKeys - saved) / weight)});
    }
    return curve;
}

} // namespace

CharFrequencies frequenciesFromList(const QString &text, int *skipped, QString *error)
{
    CharFrequencies f;
    int bad = 0, lineNo = 0, tooMuch = 0;
    Sum total = 0;
    forEachLine(text, [&](QStringView line) {
        // lineNo counts every line, blank ones included, so the error names the line as it stands
        // in the text.
        ++lineNo;
        // After an overflow, the remaining lines are only counted.
        if (tooMuch)
            return;
        if (line.trimmed().isEmpty())
            return;
        // The number is the field between the first tab and any second tab. A line without a tab,
        // or whose number is not finite and non-negative, counts as skipped. Blank lines do not.
        const int tab = int(line.indexOf(QLatin1Char('\t')));
        bool ok = tab >= 0;
        QStringView number = tab >= 0 ? line.mid(tab + 1) : QStringView();
        const int next = int(number.indexOf(QLatin1Char('\t')));
        if (next >= 0)
            number = number.left(next);
        const double n = ok ? number.trimmed().toString().toDouble(&ok) : 0;
        if (!ok || !std::isfinite(n) || n < 0) {
            ++bad;
            return;
        }
        const QStringView word = line.left(tab);
        // Each occurrence of an ideograph adds n, so "你你<TAB>3" adds 6 to 你. Characters that are
        // not ideographs add nothing.
        for (int i = 0; i < word.size();) {
            int len = 1;
            if (const uint c = ideographAt(word, i, &len)) {
                total += n;
                f[c] += n;
            }
            i += len;
        }
        // The running total is checked after each whole line. Once it passes the largest double,
        // that line is recorded and the whole result is dropped below.
        if (total > std::numeric_limits<double>::max())
            tooMuch = lineNo;
    });
    if (skipped)
        *skipped = bad;
    if (tooMuch) {
        if (error)
            *error = QStringLiteral("line %1: the frequencies add up to more than %2")
                         .arg(tooMuch)
                         .arg(std::numeric_limits<double>::max());
        return {};
    }
    return f;
}

CharFrequencies frequenciesFromArticle(const QString &text)
{
    CharFrequencies f;
    for (int i = 0; i < text.size();) {
        int len = 1;
        // Every occurrence counts 1.
        if (const uint c = ideographAt(text, i, &len))
            f[c] += 1;
        i += len;
    }
    return f;
}

const QVector<int> &efficiencySteps()
{
    static const QVector<int> steps = [] {
        // Built once, by the initialiser of the function-local static.
        QVector<int> s{0, 5, 10, 25, 50, 75, 100, 150, 200, 250, 300, 400, 500};
        for (int n = 600; n <= 2000; n += 100)
            s.append(n);
        return s;
    }();
    return steps;
}

Evaluation evaluateTable(const QString &table, const CharFrequencies &frequencies,
                         const QVector<CharSet> &sets, const Equivalents &equivalents)
{
    Evaluation ev;
    QVector<Entry> entries;
    forEachLine(table, [&](QStringView line) {
        const LinePieces p = firstTwoPieces(line);
        // Lines with fewer than two pieces are ignored. A code ending in '_' on any line makes the
        // whole table a race table, which is why base codes are worked out only after this loop
        // has seen every line.
        if (p.count < 2)
            return;
        if (p.second.endsWith(QLatin1Char('_')))
            ev.raceTable = true;
        // Only a word that is exactly one ideograph becomes an entry, and its base starts as the
        // code itself.
        if (const uint cp = singleIdeograph(p.first))
            entries.append({cp, p.second, p.second});
    });

    // Base codes and, for a plain table, each character's place among a code's candidates.
    QHash<QStringView, int> candidates;
    QHash<QPair<QStringView, uint>, int> places;
    for (Entry &e : entries) {
        if (ev.raceTable) {
            e.base = raceBase(e.code);
        } else {
            // The key is code and character together, so a repeated line for the same pair keeps
            // its first place. candidates counts the distinct characters of each code, giving
            // places 1, 2, 3 in order of first appearance.
            int &place = places[qMakePair(e.code, e.cp)];
            if (place == 0)
                place = ++candidates[e.code];
            e.position = place;
        }
        ev.maxCodeLength = std::max(ev.maxCodeLength, int(e.base.size()));
    }

    QVector<Char> chars;
    QHash<uint, int> index;
    for (int i = 0; i < entries.size(); ++i) {
        const Entry &e = entries[i];
        auto it = index.constFind(e.cp);
        if (it == index.constEnd()) {
            it = index.insert(e.cp, chars.size());
            // A character's first entry starts as both its longest and its shortest. Its frequency
            // is 0 when the frequencies do not list it.
            chars.append({e.cp, frequencies.value(e.cp), i, i, {}, {}});
            continue;
        }
        Char &c = chars[it.value()];
        // The comparisons are strict, so on equal lengths the earliest entry stays.
        if (e.base.size() > entries[c.full].base.size())
            c.full = i;
        if (e.base.size() < entries[c.shortest].base.size())
            c.shortest = i;
    }
    ev.characters = chars.size();

    auto actual = [&](const Entry &e) {
        if (ev.raceTable || e.position == 0)
            return e.code.toString();
        // Race codes already carry their selection and are used as written. For a plain table
        // whose longest code has 4 keys, the second candidate of "ab" becomes "ab2", the first
        // becomes "ab_", and "abcd" stays "abcd".
        if (e.position >= 2)
            return e.base.toString() + QString::number(e.position);
        if (e.base.size() < ev.maxCodeLength)
            return e.base.toString() + QLatin1Char('_');
        return e.base.toString();
    };
    Sum total = 0;
    for (Char &c : chars) {
        c.fullCode = actual(entries[c.full]);
        c.shortCode = actual(entries[c.shortest]);
        // The total covers only the table's characters, not every frequency given.
        total += c.f;
    }
    ev.total = double(total);

    for (const CharSet &set : sets)
        ev.charsets.append(setFigures(set, chars, entries));

    const Sum T = total;
    const bool weighed = T > 0;
    ev.fullByFrequency = weighed ? byFrequency(chars, entries, &Char::full, T) : kNone;
    ev.shortByFrequency = weighed ? byFrequency(chars, entries, &Char::shortest, T) : kNone;
    Sum typedFull = 0, typedShort = 0, keysFull = 0, keysShort = 0;
    Sum eqFull = 0, massFull = 0, eqShort = 0, massShort = 0;
    std::map<QString, Sum> heat;
    for (const Char &c : chars) {
        if (c.f <= 0)
            continue;
        // A code ending in a digit needs a selection key, and these sums collect the weight of
        // such characters.
        if (!c.fullCode.isEmpty() && isDigit(c.fullCode.back()))
            typedFull += c.f;
        if (!c.shortCode.isEmpty() && isDigit(c.shortCode.back()))
            typedShort += c.f;
        keysFull += Sum(c.f) * c.fullCode.size();
        keysShort += Sum(c.f) * c.shortCode.size();
        addPairs(asKeys(c.fullCode), c.f, equivalents, eqFull, massFull);
        const QString shortKeys = asKeys(c.shortCode);
        addPairs(shortKeys, c.f, equivalents, eqShort, massShort);
        // Each key of the short code adds the character's weight. std::map keeps the keys sorted,
        // and only characters with positive weight add, so T > 0 whenever heat has any key.
        for (QChar k : shortKeys)
            heat[QString(k)] += c.f;
    }
    ev.fullAsTyped = weighed ? double(typedFull / T) : kNone;
    ev.shortAsTyped = weighed ? double(typedShort / T) : kNone;
    ev.fullCodeLength = weighed ? double(keysFull / T) : kNone;
    ev.shortCodeLength = weighed ? double(keysShort / T) : kNone;
    ev.fullEquivalent = massFull > 0 ? double(eqFull / massFull) : kNone;
    ev.shortEquivalent = massShort > 0 ? double(eqShort / massShort) : kNone;
    for (const auto &[key, sum] : heat)
        ev.keyHeat.insert(key, double(sum / T));
    // The efficiency curve reads fullCode and shortCode, so it must run before they are moved out
    // below.
    ev.shortCodeEfficiency = efficiency(chars, ev.maxCodeLength);
    ev.codes.reserve(chars.size());
    for (Char &c : chars)
        ev.codes.append({c.cp, std::move(c.fullCode), std::move(c.shortCode)});
    return ev;
}

} // namespace lingbo
