#include "keystatswindow.h"

#include <QBuffer>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QtConcurrent>

#include "analysis/keystats.h"
#include "analysis/keystatsreport.h"
#include "analysis/keystream.h"
#include "analysis/skinpicturestyle.h"
#include "chrome/dialogchrome.h"
#include "dialogs/frmmessagebox.h"
#include "tools/filewrite.h"

namespace
{

constexpr auto kSaveCaption = "保存图片";

lingbo::NamedKeyStats named(const KeyStatsWindow::Side &side)
{
    return {side.role, side.name, {}};
}

QString heading(const lingbo::NamedKeyStats &side)
{
    return side.role + QLatin1Char(' ') + side.name;
}

bool sameStyle(const lingbo::PictureStyle &a, const lingbo::PictureStyle &b)
{
    return a.background == b.background && a.foreground == b.foreground && a.grid == b.grid &&
           a.accent == b.accent && a.accent2 == b.accent2 && a.fontFamily == b.fontFamily &&
           a.scale == b.scale;
}

bool writePictures(const QVector<lingbo::NamedPicture> &pictures, const QString &dir)
{
    if (!QDir().mkpath(dir))
        return false;
    lingbo::FileBatch batch; // all pictures or none
    for (const lingbo::NamedPicture &p : pictures) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        if (!buffer.open(QIODevice::WriteOnly) || !p.image.save(&buffer, "PNG"))
            return false;
        batch.add(QDir(dir).filePath(p.fileName), bytes);
    }
    return batch.commit();
}

} // namespace

KeyStatsWindow::KeyStatsWindow(const Side &champion, const Side &challenger, QWidget *parent)
    : FramelessWindow<QWidget>(parent), m_champion(named(champion)), m_challenger(named(challenger))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("击键统计"));
    buildWidgets();
    lingbo::applyDialogChrome(this, lingbo::DialogFrame::SystemMenu);

    connect(&m_watcher, &QFutureWatcher<Results>::finished, this, &KeyStatsWindow::showResults);
    connect(&m_drawWatcher, &QFutureWatcher<QVector<lingbo::NamedPicture>>::finished, this,
            [this] { showPictures(m_drawWatcher.result()); });
    connect(&m_saveWatcher, &QFutureWatcher<bool>::finished, this,
            [this] { showSaved(m_saveWatcher.result(), m_saveDir); });

    // The skin is read here, on the GUI thread; the worker only draws.
    m_style = lingbo::skinPictureStyle(this);
    const lingbo::PictureStyle style = m_style;
    lingbo::NamedKeyStats z = m_champion;
    lingbo::NamedKeyStats k = m_challenger;
    const QString zKeys = champion.keySequence;
    const QString kKeys = challenger.keySequence;
    m_watcher.setFuture(QtConcurrent::run([z, k, zKeys, kKeys, style]() mutable {
        Results r;
        z.stats = lingbo::keyStats(lingbo::keyStream(zKeys));
        k.stats = lingbo::keyStats(lingbo::keyStream(kKeys));
        r.pictures = lingbo::keyStatsPictures(z, k, style);
        r.figures = lingbo::keyStatsText(heading(z), z.stats) + QLatin1Char('\n') +
                    lingbo::keyStatsText(heading(k), k.stats);
        r.champion = z;
        r.challenger = k;
        return r;
    }));
}

KeyStatsWindow::~KeyStatsWindow()
{
    // The workers hold copies of everything they need; only their results are dropped.
    m_watcher.waitForFinished();
    m_drawWatcher.waitForFinished();
    m_saveWatcher.waitForFinished();
}

void KeyStatsWindow::buildWidgets()
{
    QWidget *title = lingbo::buildTitleBar(this);

    auto *main = new QWidget(this);
    main->setObjectName(QStringLiteral("widget_main"));
    auto *mainLayout = new QVBoxLayout(main);
    m_status = new QLabel(QStringLiteral("统计中……"), main);
    m_status->setObjectName(QStringLiteral("status"));
    mainLayout->addWidget(m_status);
    m_progress = new QProgressBar(main);
    m_progress->setObjectName(QStringLiteral("progress"));
    m_progress->setRange(0, 0); // busy: one pass has no steps worth counting
    m_progress->setTextVisible(false);
    mainLayout->addWidget(m_progress);

    auto *scroll = new QScrollArea(main);
    scroll->setWidgetResizable(true);
    auto *sheet = new QWidget(scroll);
    auto *grid = new QGridLayout(sheet);
    const char *const names[] = {"championHeat", "challengerHeat", "differenceHeat", "fingerLoad",
                                 "rowLoad"};
    // Two columns: both keyboards, then the difference beside the figures, then the loads.
    const QPoint cells[] = {{0, 0}, {1, 0}, {0, 1}, {0, 2}, {1, 2}};
    for (int i = 0; i < 5; ++i) {
        auto *label = new QLabel(sheet);
        label->setObjectName(QLatin1String(names[i]));
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        grid->addWidget(label, cells[i].y(), cells[i].x());
        m_pictures.append(label);
    }
    m_figures = new QTextEdit(sheet);
    m_figures->setObjectName(QStringLiteral("figures"));
    m_figures->setReadOnly(true);
    m_figures->setLineWrapMode(QTextEdit::WidgetWidth);
    grid->addWidget(m_figures, 1, 1);
    scroll->setWidget(sheet);
    mainLayout->addWidget(scroll, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    m_save = new QPushButton(QString::fromUtf8(kSaveCaption), main);
    m_save->setObjectName(QStringLiteral("save"));
    m_save->setEnabled(false);
    m_save->setToolTip(QStringLiteral("以打印用的两倍大小保存为 PNG"));
    buttons->addWidget(m_save);
    mainLayout->addLayout(buttons);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);
    layout->addWidget(title);
    layout->addWidget(main, 1);

    const QSize desk = lingbo::desktopSize();
    resize(std::min(1480, desk.width() * 9 / 10), std::min(960, desk.height() * 9 / 10));
    QMetaObject::connectSlotsByName(this);
}

void KeyStatsWindow::showResults()
{
    const Results r = m_watcher.result();
    m_champion = r.champion;
    m_challenger = r.challenger;
    showPictures(r.pictures);
    m_figures->setPlainText(r.figures);
    m_status->hide();
    m_progress->hide();
    m_save->setEnabled(true);
    m_ready = true;
    redraw();
    emit ready();
}

void KeyStatsWindow::showPictures(const QVector<lingbo::NamedPicture> &pictures)
{
    for (int i = 0; i < m_pictures.size() && i < pictures.size(); ++i) {
        m_pictures[i]->setPixmap(QPixmap::fromImage(pictures[i].image));
        m_pictures[i]->setToolTip(pictures[i].caption);
    }
    // The skin may have changed again while these were drawn.
    redraw();
}

void KeyStatsWindow::redraw()
{
    if (!m_ready || m_drawWatcher.isRunning())
        return;
    const lingbo::PictureStyle style = lingbo::skinPictureStyle(this);
    if (sameStyle(style, m_style))
        return;
    m_style = style;
    const lingbo::NamedKeyStats z = m_champion;
    const lingbo::NamedKeyStats k = m_challenger;
    m_drawWatcher.setFuture(
        QtConcurrent::run([z, k, style] { return lingbo::keyStatsPictures(z, k, style); }));
}

void KeyStatsWindow::changeEvent(QEvent *event)
{
    FramelessWindow<QWidget>::changeEvent(event);
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::PaletteChange)
        redraw();
}

void KeyStatsWindow::on_save_clicked()
{
    const QString dir =
        QFileDialog::getExistingDirectory(this, QString::fromUtf8(kSaveCaption), QDir::homePath());
    if (!dir.isEmpty())
        savePictures(dir);
}

void KeyStatsWindow::savePictures(const QString &dir)
{
    if (!m_ready || m_saveWatcher.isRunning())
        return;
    m_save->setEnabled(false);
    m_save->setText(QStringLiteral("保存中……"));
    m_saveDir = dir;
    const lingbo::NamedKeyStats z = m_champion;
    const lingbo::NamedKeyStats k = m_challenger;
    // Saved for print, whatever the skin: black on white at twice the size.
    m_saveWatcher.setFuture(QtConcurrent::run([z, k, dir] {
        return writePictures(lingbo::keyStatsPictures(z, k, lingbo::PictureStyle::print()), dir);
    }));
}

void KeyStatsWindow::showSaved(bool ok, const QString &dir)
{
    m_save->setText(QString::fromUtf8(kSaveCaption));
    m_save->setEnabled(true);
    emit saved(ok, dir);
    frmMessageBox box;
    box.setContent(ok ? QStringLiteral("图片已保存到 %1").arg(QDir::toNativeSeparators(dir))
                      : QStringLiteral("图片无法保存到 %1").arg(QDir::toNativeSeparators(dir)),
                   ok ? frmMessageBox::Information : frmMessageBox::Error);
    box.exec();
}
