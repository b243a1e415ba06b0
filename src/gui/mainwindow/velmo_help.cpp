// The help commands: about, download and sponsor boxes.
#include "velmo.h"

#include <QDate>

#include "dialogs/frmmessagebox2.h"
#include "dialogs/frmmessagebox3.h"
#include "mainwindow/helptexts.h"

using namespace lingbo;

void velmo::aboutSlot()
{
    frmMessageBox2 box;
    box.setContent(aboutText(), 3);
    box.exec();
}

void velmo::xzSlot()
{
    frmMessageBox2 box;
    box.setContent(downloadText(QDate::currentDate()), 2);
    box.exec();
}

void velmo::zzSlot()
{
    frmMessageBox2 plea;
    plea.setContent(sponsorText(), 5);
    if (plea.exec() != 1)
        return;
    frmMessageBox3 picture;
    picture.setContent(QString(), 0);
    picture.exec();
}
