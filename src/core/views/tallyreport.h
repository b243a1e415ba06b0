#pragma once

#include <QHash>
#include <QString>

#include "race/racetally.h"

namespace lingbo
{

// Ranks a copy of the list by count, largest first, keeping list order among equal
// counts, and writes one line per pair: text TAB count LF. Pairs with an empty text
// are left out; equal texts are not merged.
QString rankedTallyReport(TallyList list);

// The named result strings that the ranked reports are written into.
class ReportSlots
{
public:
    static bool isKey(const QString &key);
    // Writes the ranked report of `list` into the slot `key`; an unknown key
    // changes nothing.
    void buildTallyReport(const TallyList &list, const QString &key);
    QString slot(const QString &key) const { return m_slots.value(key); }
    void clear() { m_slots.clear(); }

private:
    QHash<QString, QString> m_slots;
};

} // namespace lingbo
