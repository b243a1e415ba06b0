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
    box.setContent(aboutText(), frmMessageBox2::About);
    box.exec();
}

void velmo::xzSlot()
{
    frmMessageBox2 box;
    // The download text is built from today's date.
    box.setContent(downloadText(QDate::currentDate()), frmMessageBox2::Download);
    box.exec();
}

void velmo::zzSlot()
{
    frmMessageBox2 plea;
    plea.setContent(sponsorText(), frmMessageBox2::Sponsor);
    // The picture box opens only when the plea box returns 1; any other result ends here.
    if (plea.exec() != 1)
        return;
    frmMessageBox3 picture;
    // The picture box gets no text, only the Sponsor kind.
    picture.setContent(QString(), frmMessageBox3::Sponsor);
    picture.exec();
}
