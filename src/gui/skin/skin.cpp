/*
 * Maps the skin menu's entry texts to skin names and turns a name into the application's style
 * sheet and palette, read from compiled-in resources. initSkinResources registers those resources
 * once, and applySkin and installToolkitTranslation call it before reading ":/image". The
 * toolkit's Chinese translation is loaded from that same resource folder.
 */
#include "skin.h"

#include <QApplication>
#include <QColor>
#include <QFile>
#include <QPalette>
#include <QStyle>
#include <QTranslator>

// Kept outside namespace lingbo, because Q_INIT_RESOURCE cannot be used inside a namespace.
static void registerSkinResources()
{
    Q_INIT_RESOURCE(skins);
}

namespace lingbo
{

const QVector<SkinEntry> &skinEntries()
{
    static const QVector<SkinEntry> entries = {
        {QStringLiteral("\t白色"), QStringLiteral("white")},
        {QStringLiteral("\t银白色"), QStringLiteral("silvery")},
        {QStringLiteral("\t黑色"), QStringLiteral("black")},
        {QStringLiteral("\t灰黑色"), QStringLiteral("brown")},
        {QStringLiteral("\t蓝色"), QStringLiteral("dev")},
        {QStringLiteral("\t淡蓝色"), QStringLiteral("blue")},
        {QStringLiteral("\t灰色"), QStringLiteral("gray")},
    };
    return entries;
}

QString skinNameForMenuText(const QString &menuText)
{
    // Matches the whole text exactly, leading tab included.
    for (const SkinEntry &e : skinEntries())
        if (e.menuText == menuText)
            return e.name;
    return QString();
}

void initSkinResources()
{
    // Initialising a function-local static runs registerSkinResources once, even with concurrent
    // first calls.
    static const bool once = (registerSkinResources(), true);
    Q_UNUSED(once);
}

void installToolkitTranslation()
{
    initSkinResources();
    auto *translator = new QTranslator(qApp);
    // qt_zh_CN.qm only forwards to qtbase_zh_CN.qm and others, which lie beside it.
    translator->load(QStringLiteral("qt_zh_CN.qm"), QStringLiteral(":/image"));
    QCoreApplication::installTranslator(translator);
}

void applySkin(const QString &name)
{
    initSkinResources();
    QFile file(QStringLiteral(":/image/%1.css").arg(name));
    QString sheet;
    // A sheet that cannot be opened leaves sheet empty, which clears the style sheet.
    if (file.open(QIODevice::ReadOnly))
        sheet = QString::fromLatin1(file.readAll());
    qApp->setStyleSheet(sheet);
    // The first rule is "QPalette{background:#RRGGBB;}": the colour sits at 20..26.
    const QColor page(sheet.mid(20, 7));
    QApplication::setPalette(page.isValid() ? QPalette(page)
                                            : QApplication::style()->standardPalette());
}

} // namespace lingbo
