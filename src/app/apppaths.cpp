#include "app/apppaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace krv::AppPaths {

namespace {

QString underGeneric(QStandardPaths::StandardLocation generic)
{
    return QStandardPaths::writableLocation(generic) + QLatin1Char('/') + QLatin1String(Organisation)
           + QLatin1Char('/') + QLatin1String(Application);
}

QString created(const QString &folder)
{
    return QDir().mkpath(folder) ? folder : QString();
}

} // namespace

QString configFolder()
{
    return underGeneric(QStandardPaths::GenericConfigLocation);
}

QString dataFolder()
{
    return underGeneric(QStandardPaths::GenericDataLocation);
}

QString chooseUserFilesFolder(const QString &programFolder, const QString &configFolder)
{
    const QFileInfo program(programFolder);
    if (!programFolder.isEmpty() && program.isDir() && program.isWritable())
        return programFolder;
    return configFolder;
}

QString userFilesFolder()
{
    const QString folder = chooseUserFilesFolder(QCoreApplication::applicationDirPath(), configFolder());
    QDir().mkpath(folder);
    return folder;
}

QString backupsFolder()
{
    return created(dataFolder() + QStringLiteral("/backups"));
}

QString recordingsFolder()
{
    return created(dataFolder() + QStringLiteral("/recordings"));
}

QString historyDatabase()
{
    return created(dataFolder()).isEmpty() ? QString() : dataFolder() + QStringLiteral("/history.sqlite");
}

} // namespace krv::AppPaths
