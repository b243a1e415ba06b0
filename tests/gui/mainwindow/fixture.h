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
#include "gui/modalhelper.h"
#include "settings/appsettings.h"
#include "skin/skin.h"
#include "testutil.h"

namespace lingbo::testing
{

inline void writeUtf8(const QString &path, const QString &text)
{
    QVERIFY(test::writeFile(path, text.toUtf8()));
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

using test::ModalAnswer;

} // namespace lingbo::testing
