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

// Answers the next modal boxes, one button name per box in order, and remembers
// what each said. A button that is missing or hidden closes the box instead.
class ModalAnswer : public QObject
{
public:
    explicit ModalAnswer(const char *button) : ModalAnswer(QStringList{QLatin1String(button)}) {}
    explicit ModalAnswer(QStringList buttons) : m_buttons(std::move(buttons))
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] { poll(); });
        m_timer.start();
    }
    bool seen = false; // the first box was answered
    QString text;      // the first box's labInfo
    QString title;     // the first box's title
    QStringList texts; // every box answered, in order
    QStringList titles;

private:
    void poll()
    {
        QWidget *box = QApplication::activeModalWidget();
        const char *const mark = "answeredByTest";
        if (!box || !box->isVisible() || box->property(mark).toBool())
            return;
        box->setProperty(mark, true);
        auto *info = box->findChild<QLabel *>(QStringLiteral("labInfo"));
        texts << (info ? info->text() : QString());
        titles << box->windowTitle();
        if (!seen) {
            seen = true;
            text = texts.first();
            title = titles.first();
        }
        const QString name = m_buttons.takeFirst();
        if (m_buttons.isEmpty())
            m_timer.stop();
        auto *button = box->findChild<QPushButton *>(name);
        if (button && button->isVisible())
            QTest::mouseClick(button, Qt::LeftButton);
        else
            box->close();
    }

    QStringList m_buttons;
    QTimer m_timer;
};

} // namespace lingbo::testing
