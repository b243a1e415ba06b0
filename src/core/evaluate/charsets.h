#pragma once

#include <QSet>
#include <QString>
#include <QVector>

namespace lingbo
{

// A set of characters a table is judged against; characters are code points, so a
// character outside the BMP is one member.
struct CharSet {
    QString name;
    QSet<uint> chars;
};

// One CJK Unified Ideograph (basic block, extensions A to J) at `i`; `length` gets
// 1 or 2 (a surrogate pair). Returns the code point, or 0 when there is none.
uint ideographAt(QStringView text, int i, int *length = nullptr);
// The text is exactly one such ideograph.
uint singleIdeograph(QStringView text);

// GB2312 (6,763), GB2312一级 (3,755), 通用规范 (8,105), 通用规范一级 (3,500), in this
// order; built once from the compiled-in lists.
const QVector<CharSet> &standardCharSets();

// The distinct ideographs of a text, as a set named `name`.
CharSet charSetFromText(const QString &name, const QString &text);

} // namespace lingbo
