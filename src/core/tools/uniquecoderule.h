#pragma once

#include <QString>
#include <QVector>

#include <utility>

namespace lingbo::uniquecode
{

// One converted line before the rule: word, code and selection suffix.
struct Line {
    QString word;
    QString code;
    QString suffix;
};

enum class Strategy {
    Auto,    // the indexed way unless the source makes it dearer than replacing
    Indexed, // visit only the pieces a step can touch
    Literal  // replace in the whole text after every line
};

// The unique-code rule with minimum code length `sp`: after every line whose code
// is long enough, "code_" becomes "code☆" (a first candidate) or "code☆" becomes
// "code★" (a second one) in all the text so far; at the end ☆ is dropped and ★
// is "_" again. Returns each line's word and code with suffix.
QVector<std::pair<QString, QString>> apply(const QVector<Line> &lines, int sp, Strategy s);

} // namespace lingbo::uniquecode
