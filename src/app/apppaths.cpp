/*
 * Builds the program's folder paths from Qt's standard locations: configuration under organisation
 * and application, data under the application name. The backup, recording and history getters
 * create their folder and return an empty string when it cannot be made.
 */
#include "app/apppaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace krv::AppPaths {

namespace {


// mkpath also succeeds when the folder already exists.
QString created(const QString &folder)
{
    return QDir().mkpath(folder) ? folder : QString();
}

} // namespace

QString configFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QLatin1Char('/')
           + QLatin1String(Organisation) + QLatin1Char('/') + QLatin1String(Application);
}

QString dataFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QLatin1Char('/')
           + QLatin1String(Application);
}

QString chooseUserFilesFolder(const QString &programFolder, const QString &configFolder)
{
    const QFileInfo program(programFolder);
    // A writable program folder, such as a copy unpacked in a user's own folder, keeps the user
    // files beside the program.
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

// The path only, without creating it; backupsFolder() creates it.
QString backupsLocation()
{
    return dataFolder() + QStringLiteral("/backups");
}

QString backupsFolder()
{
    return created(backupsLocation());
}

QString recordingsFolder()
{
    return created(dataFolder() + QStringLiteral("/recordings"));
}

QString historyDatabase()
{
    // Empty when the data folder cannot be made, so callers can tell that no database is possible.
    return created(dataFolder()).isEmpty() ? QString() : dataFolder() + QStringLiteral("/history.sqlite");
}

} // namespace krv::AppPaths
