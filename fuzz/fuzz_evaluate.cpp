// 码表评测 on any table, frequency list and character set. Every figure is finite,
// or NaN only where nothing weighs; shares lie in [0, 1]; the report and JSON are made.
// Input: option byte, then table, frequency list and character set, separated by 0x1F.
// Option bit 0: frequencies from the list's text read as an article instead.
#include <cmath>

#include "evaluate/evaluation.h"
#include "evaluate/evaluationreport.h"
#include "fuzzutil.h"
#include "text/textdecode.h"

using namespace lingbo;

namespace
{

// Fails when a weighed figure (total above zero) is not finite. Fails when an unweighed figure is
// not NaN, so a total of 0 may not report a figure of 0.
void finiteOrNone(double v, bool weighed, const char *what)
{
    if (weighed ? !std::isfinite(v) : !std::isnan(v))
        fuzz::fail(what);
}

// A share gets the finite-or-NaN check and, when weighed, must also lie in [0, 1]. The 1e-9 slack
// lets 1 + 1e-10 pass while 1.001 fails.
void share(double v, bool weighed, const char *what)
{
    finiteOrNone(v, weighed, what);
    if (weighed && (v < 0 || v > 1 + 1e-9))
        fuzz::fail(what);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::ensureApp();
    standardCharSets();
    Equivalents::builtIn();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, size_t size)
{
    const fuzz::Input in(data, size, 3);
    const QString table = normaliseLineEnds(decodeText(in.parts.at(0)));
    const QString list = normaliseLineEnds(decodeText(in.parts.at(1)));
    QString error;
    int skipped = 0;
    // Bit 0 reads the list's text as an article. Only the list path can report skipped lines or an
    // error, so `error` stays empty on the article path.
    const CharFrequencies f =
        in.bit(0) ? frequenciesFromArticle(list) : frequenciesFromList(list, &skipped, &error);
    // A refused list must come back with no frequencies at all, never a partial set.
    if (!error.isEmpty() && !f.isEmpty())
        fuzz::fail("refused frequencies were handed back");
    for (double v : f) {
        if (!std::isfinite(v) || v < 0)
            fuzz::fail("a frequency is not a finite non-negative number");
    }
    // The input's own set is always evaluated. Bit 1 appends the standard sets to it.
    QVector<CharSet> sets{charSetFromText(QStringLiteral("set"), decodeText(in.parts.at(2)))};
    if (in.bit(1))
        sets += standardCharSets();
    const Evaluation ev = evaluateTable(table, f, sets);
    if (!std::isfinite(ev.total) || ev.total < 0)
        fuzz::fail("the total is not finite");
    // Whether anything weighs decides every check below. With a total of 0, each share and code
    // length must be NaN.
    const bool weighed = ev.total > 0;
    share(ev.fullByFrequency, weighed, "full-code selection rate");
    share(ev.shortByFrequency, weighed, "short-code selection rate");
    share(ev.fullAsTyped, weighed, "full-code typed selection rate");
    share(ev.shortAsTyped, weighed, "short-code typed selection rate");
    finiteOrNone(ev.fullCodeLength, weighed, "full code length");
    finiteOrNone(ev.shortCodeLength, weighed, "short code length");
    // The equivalents may be NaN even when weighed. Only an infinite value fails here.
    if (!std::isnan(ev.fullEquivalent) && !std::isfinite(ev.fullEquivalent))
        fuzz::fail("full-code equivalent");
    if (!std::isnan(ev.shortEquivalent) && !std::isfinite(ev.shortEquivalent))
        fuzz::fail("short-code equivalent");
    for (const EfficiencyPoint &p : ev.shortCodeEfficiency) {
        if (!std::isfinite(p.codeLength))
            fuzz::fail("a point of the efficiency curve is not finite");
    }
    for (double v : ev.keyHeat) {
        if (!std::isfinite(v) || v < 0)
            fuzz::fail("a key's heat is not finite");
    }
    // `ev.codes` must hold exactly one entry per counted character.
    if (ev.codes.size() != ev.characters)
        fuzz::fail("not one code pair per character");
    // The report and the JSON must both be non-empty, even when every figure is NaN.
    if (evaluationReport(ev).isEmpty() || evaluationJson(ev).isEmpty())
        fuzz::fail("no report");
    return 0;
}
