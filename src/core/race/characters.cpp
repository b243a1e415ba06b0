/*
 * Counts characters by stepping with characterSize, and tallies each distinct one: a single unit
 * finds its slot in m_bmp, a surrogate pair in m_pair, and that slot indexes m_list in order of
 * first sight.
 */
#include "characters.h"

#include <QChar>

namespace lingbo
{

int characterCount(QStringView s)
{
    int n = 0;
    for (qsizetype i = 0; i < s.size(); i += characterSize(s, i))
        ++n;
    return n;
}

CharacterTally::CharacterTally() : m_bmp(65536, -1) {}

void CharacterTally::add(QStringView text)
{
    forEachCharacter(text, [this](QStringView c) {
        int *slot = nullptr;
        if (c.size() == 1) {
            slot = &m_bmp[c[0].unicode()];
        } else {
            const char32_t code = QChar::surrogateToUcs4(c[0], c[1]);
            auto it = m_pair.find(code);
            if (it == m_pair.end())
                it = m_pair.insert(code, -1);
            slot = &it.value();
        }
        // A first sighting takes the next list index, so the count below always lands on an
        // existing entry.
        if (*slot < 0) {
            *slot = m_list.size();
            m_list.append({c.toString(), 0});
        }
        ++m_list[*slot].count;
    });
}

} // namespace lingbo
