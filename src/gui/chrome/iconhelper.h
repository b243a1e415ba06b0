#pragma once

#include <QFont>
#include <QObject>

class QAbstractButton;
class QLabel;

// The icon font of the title bars: one instance for the whole process, owned by the
// application object. Glyphs are single characters of Font Awesome.
class IconHelper : public QObject
{
    Q_OBJECT
public:
    static IconHelper *shared();

    void setGlyph(QLabel *label, int codePoint, int pointSize);
    void setGlyph(QAbstractButton *button, int codePoint, int pointSize);

    // The family registered from the compiled-in font, or the default font when
    // registration failed.
    QFont iconFont;

private:
    explicit IconHelper(QObject *parent);
};
