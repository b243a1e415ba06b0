/*
 * Shows the message from dataPlaceMessage in a modal Notice box; an empty message shows no box.
 */
#include "dataplacenotice.h"

#include "dialogs/frmmessagebox2.h"

void showDataPlaceNotice(const lingbo::DataPlaceChoice &choice)
{
    const QString message = lingbo::dataPlaceMessage(choice);
    if (message.isEmpty())
        return;
    frmMessageBox2 box;
    box.setContent(message, frmMessageBox2::Notice);
    box.exec();
}
