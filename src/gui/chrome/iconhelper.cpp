/*
 * Provides one icon-font helper per application object. shared() creates it lazily with a
 * lock-free check followed by a second check under the mutex, so simultaneous first calls still
 * build only one. The helper is parented to the application object, and its destruction clears the
 * pointer so a later call builds a fresh one. setGlyph gives a widget the icon font at the
 * requested size and a one-character text.
 */
#include "iconhelper.h"

#include <QAbstractButton>
#include <QAtomicPointer>
#include <QCoreApplication>
#include <QFontDatabase>
#include <QLabel>
#include <QMutex>
#include <QMutexLocker>

#include "chrome/pictures.h"

namespace
{

QAtomicPointer<IconHelper> s_instance;
QMutex s_creation;

QString glyphText(int codePoint)
{
    const uint ucs4 = uint(codePoint);
    // The code point becomes one UCS-4 character; one above the basic plane would yield two UTF-16
    // units.
    return QString::fromUcs4(&ucs4, 1);
}

} // namespace

IconHelper::IconHelper(QObject *parent) : QObject(parent)
{
    // On failure the id is -1, the family list comes back empty and iconFont keeps its default.
    const int id =
        QFontDatabase::addApplicationFont(QStringLiteral(":/image/fontawesome-webfont.ttf"));
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    if (!families.isEmpty())
        iconFont = QFont(families.first());
}

IconHelper *IconHelper::shared()
{
    IconHelper *helper = s_instance.loadAcquire();
    if (helper)
        return helper;
    QMutexLocker lock(&s_creation);
    helper = s_instance.loadAcquire();
    if (!helper) {
        // The resources are registered first so that the font path resolves.
        lingbo::initPictureResources();
        helper = new IconHelper(QCoreApplication::instance());
        s_instance.storeRelease(helper);
        // A later application object must not see a dangling instance.
        QObject::connect(helper, &QObject::destroyed, [] { s_instance.storeRelease(nullptr); });
    }
    return helper;
}

void IconHelper::setGlyph(QLabel *label, int codePoint, int pointSize)
{
    // The shared font's point size changes on each call; the widget receives a copy at that size.
    iconFont.setPointSize(pointSize);
    label->setFont(iconFont);
    label->setText(glyphText(codePoint));
}

void IconHelper::setGlyph(QAbstractButton *button, int codePoint, int pointSize)
{
    iconFont.setPointSize(pointSize);
    button->setFont(iconFont);
    button->setText(glyphText(codePoint));
}
