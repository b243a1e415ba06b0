#pragma once

#include <QString>

#include <bitset>

namespace lingbo
{

class CodeTable;

// The article as the race sees it: the box's plain text simplified (outer
// whitespace dropped, inner runs made one space) and then every space removed.
QString normaliseArticle(const QString &boxText);

// The Chinese character set 汉字, one look-up per UTF-16 code unit.
class HanziSet
{
public:
    // Every character of `text` becomes a member, line feeds included.
    explicit HanziSet(const QString &text);
    bool contains(QChar c) const { return m_bits.test(c.unicode()); }
    int size() const { return static_cast<int>(m_bits.count()); }

private:
    std::bitset<65536> m_bits;
};

// Compiled-in resources, read once. Each accessor returns the resource's text as a
// text stream would read it (byte-order mark honoured, CR LF as LF).
const QString &hanziResourceText();
const HanziSet &hanziSet();
const CodeTable &forcedTable();
QString coreResourceText(const QString &resourcePath);

} // namespace lingbo
