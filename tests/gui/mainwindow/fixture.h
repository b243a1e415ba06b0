#pragma once

// A program folder with two small contestants, a symbol file and a built-in
// article, made current for the test; and a way to answer the modal boxes.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "chrome/pictures.h"
#include "settings/appsettings.h"
#include "skin/skin.h"

namespace lingbo::testing
{

inline void writeUtf8(const QString &path, const QString &text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text.toUtf8());
}

// The worked example: the champion types 中国 as a word, the challenger letter by
// letter with no spaces.
class ProgramFolder
{
public:
    ProgramFolder()
    {
        const QString root = m_dir.path();
        writeUtf8(root + "/参赛输入法/甲.txt", QStringLiteral("中国\tzg_\n人\tr_\n"));
        writeUtf8(root + "/参赛输入法/乙.txt", QStringLiteral("中\tz\n国\tg\n人\tr\n"));
        writeUtf8(root + "/参赛输入法/符号文件/符号文件.txt", QString());
        writeUtf8(root + "/自带文本/短文.txt", QStringLiteral("中国人\n中国"));
        writeUtf8(root + "/自带文本/长文.txt", QStringLiteral("人人"));
        QDir::setCurrent(root);
        qputenv("LINGBO_PROGRAM_DIR", root.toUtf8());
    }
    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
};

// Fresh settings as at a first start with the fixture's contestants.
inline void freshSettings()
{
    QFile::remove(settingsFilePath());
    appSettings() = AppSettings();
    appSettings().Lz = QStringLiteral("甲");
    appSettings().Lk = QStringLiteral("乙");
}

inline void initGuiResources()
{
    initSkinResources();
    initPictureResources();
}

// Answers the next modal box with the named button and remembers what it said.
class ModalAnswer : public QObject
{
public:
    explicit ModalAnswer(const char *button) : m_button(button)
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] { poll(); });
        m_timer.start();
    }
    bool seen = false;
    QString text;
    QString title;

private:
    void poll()
    {
        QWidget *box = QApplication::activeModalWidget();
        if (!box)
            return;
        m_timer.stop();
        seen = true;
        title = box->windowTitle();
        if (auto *info = box->findChild<QLabel *>(QStringLiteral("labInfo")))
            text = info->text();
        if (auto *button = box->findChild<QPushButton *>(QLatin1String(m_button)))
            QTest::mouseClick(button, Qt::LeftButton);
        else
            box->close();
    }

    const char *m_button;
    QTimer m_timer;
};

} // namespace lingbo::testing
