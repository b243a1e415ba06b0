// 更多分析 → 战报…: one picture of the last race to share.
#include "velmo.h"

#include <QDir>
#include <QFileDialog>

#include "analysis/skinpicturestyle.h"
#include "dialogs/frmmessagebox.h"
#include "driver/racedriver.h"
#include "keystats/keystatsides.h"
#include "render/racereportpicture.h"

bool velmo::saveRaceReport(const QString &path, bool screenColours)
{
    if (!m_raced)
        return false;
    // The race is run again from what raced: the same tables, article and options.
    lingbo::RaceSetup setup = *m_raced;
    setup.fingering = false;
    const lingbo::RaceOutcome race = lingbo::runRace(setup);
    const lingbo::RaceReport report =
        lingbo::raceReport(setup, race, lingbo::openingWordsName(setup.article));
    lingbo::PictureStyle style = lingbo::PictureStyle::print();
    if (screenColours) {
        // The skin's colours at the print's size, to share as the window shows it.
        style = lingbo::skinPictureStyle(this);
        style.scale = lingbo::PictureStyle::print().scale;
    }
    return lingbo::saveRaceReport(report, path, style);
}

void velmo::zbSlot()
{
    if (!racedBefore())
        return;
    const QString screenFilter = QStringLiteral("PNG 图片，屏幕配色 (*.png)");
    QString chosen;
    QString path = QFileDialog::getSaveFileName(
        this, QStringLiteral("保存战报"), QDir::home().filePath(QStringLiteral("战报.png")),
        QStringLiteral("PNG 图片 (*.png);;") + screenFilter +
            QStringLiteral(";;SVG 矢量图，适合印刷 (*.svg)"),
        &chosen);
    if (path.isEmpty())
        return;
    if (!path.endsWith(QLatin1String(".png"), Qt::CaseInsensitive) &&
        !path.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive))
        path += QStringLiteral(".png");
    const bool ok = saveRaceReport(path, chosen == screenFilter);
    frmMessageBox box;
    box.setContent(ok ? QStringLiteral("战报已保存到 %1").arg(QDir::toNativeSeparators(path))
                      : QStringLiteral("战报无法保存到 %1").arg(QDir::toNativeSeparators(path)),
                   ok ? frmMessageBox::Information : frmMessageBox::Error);
    box.exec();
}
