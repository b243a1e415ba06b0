#include "keystatswindow.h"

#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSaveFile>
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

bool writePictures(const QVector<lingbo::NamedPicture> &pictures, const QString &dir)
{
    if (!QDir().mkpath(dir))
        return false;
    for (const lingbo::NamedPicture &p : pictures) {
        QSaveFile file(QDir(dir).filePath(p.fileName));
        if (!file.open(QIODevice::WriteOnly) || !p.image.save(&file, "PNG") || !file.commit())
            return false;
    }
    return true;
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
    connect(&m_saveWatcher, &QFutureWatcher<bool>::finished, this,
            [this] { showSaved(m_saveWatcher.result(), m_saveDir); });

    // The skin is read here, on the GUI thread; the worker only draws.
    const lingbo::PictureStyle style = lingbo::skinPictureStyle(this);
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
    m_saveWatcher.waitForFinished();
}

void KeyStatsWindow::buildWidgets()
{
    auto *title = new QWidget(this);
    title->setObjectName(QStringLiteral("widget_title"));
    title->setFixedHeight(30);
    auto *titleLayout = new QHBoxLayout(title);
    titleLayout->setContentsMargins(0, 0, 0, 0);
    titleLayout->setSpacing(0);
    auto *icon = new QLabel(title);
    icon->setObjectName(QStringLiteral("lab_Ico"));
    icon->setMinimumWidth(31);
    icon->setAlignment(Qt::AlignCenter);
    auto *caption = new QLabel(windowTitle(), title);
    caption->setObjectName(QStringLiteral("lab_Title"));
    caption->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto *close = new QPushButton(title);
    close->setObjectName(QStringLiteral("btnMenu_Close"));
    close->setMinimumWidth(40);
    close->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Expanding);
    close->setFocusPolicy(Qt::NoFocus);
    close->setFlat(true);
    close->setToolTip(QStringLiteral("关闭"));
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    titleLayout->addWidget(icon);
    titleLayout->addWidget(caption);
    titleLayout->addWidget(close);

    auto *main = new QWidget(this);
    main->setObjectName(QStringLiteral("widget_main"));
    auto *mainLayout = new QVBoxLayout(main);
    m_status = new QLabel(QStringLiteral("统计中……"), main);
    m_status->setObjectName(QStringLiteral("status"));
    mainLayout->addWidget(m_status);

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
    for (int i = 0; i < m_pictures.size() && i < r.pictures.size(); ++i) {
        m_pictures[i]->setPixmap(QPixmap::fromImage(r.pictures[i].image));
        m_pictures[i]->setToolTip(r.pictures[i].caption);
    }
    m_figures->setPlainText(r.figures);
    m_status->hide();
    m_save->setEnabled(true);
    m_ready = true;
    emit ready();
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
