#include <QApplication>

#include "chrome/pictures.h"
#include "mainwindow/velmo.h"
#include "settings/appsettings.h"
#include "skin/skin.h"

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    lingbo::initSkinResources();
    lingbo::initPictureResources();

    lingbo::installToolkitTranslation();

    lingbo::loadSettings();
    lingbo::applySkin(lingbo::appSettings().Style);

    velmo window;
    window.show();
    return app.exec();
}
