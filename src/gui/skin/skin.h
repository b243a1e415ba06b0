#pragma once

#include <QString>
#include <QVector>

namespace lingbo
{

// A skin as the menu offers it: the entry text and the value of the Style setting.
struct SkinEntry {
    QString menuText;
    QString name;
};

// The seven skins in menu order.
const QVector<SkinEntry> &skinEntries();

// The skin name of a menu entry text; empty for a text that names no skin.
QString skinNameForMenuText(const QString &menuText);

// Makes ":/image/<name>.css" the application-wide style sheet and derives the
// application palette from the page colour in its first rule. A name without a
// sheet installs an empty sheet and the toolkit's default palette.
void applySkin(const QString &name);

// Installs the toolkit's Simplified Chinese translation (standard menus and
// dialogs of the toolkit); the program's own texts are Chinese already.
void installToolkitTranslation();

// Registers the compiled-in skins and translation; safe to call more than once.
void initSkinResources();

} // namespace lingbo
