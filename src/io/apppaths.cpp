/*
 * Works out where a user's files go from Qt's standard locations joined with the fixed
 * organisation and application names, so programs with other application names reach the same
 * paths. The location functions only compose paths. The folder functions create them through
 * trustedfolder::ensure and return empty text unless the verdict is Trusted, logging why. The
 * user-files folder prefers a writable program folder.
 */
#include "io/apppaths.h"
#include "io/trustedfolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace krv::AppPaths {

namespace {


// Made when missing (private to the user) and used only when nobody else may write into it.
QString created(const QString &folder)
{
    const trustedfolder::Verdict v = trustedfolder::ensure(folder);
    // Any verdict other than Trusted logs the English message and gives empty text.
    if (v == trustedfolder::Verdict::Trusted)
        return folder;
    qWarning("krv740: %s", qPrintable(trustedfolder::message(v, folder, Language::English)));
    return {};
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
    // An empty path, a path that is not a directory, or a folder that is not writable all fall
    // back to the configuration folder.
    if (!programFolder.isEmpty() && program.isDir() && program.isWritable())
        return programFolder;
    return configFolder;
}

QString userFilesFolder()
{
    const QString folder = chooseUserFilesFolder(QCoreApplication::applicationDirPath(), configFolder());
    // Created on every call; creating a folder that already exists changes nothing.
    QDir().mkpath(folder);
    return folder;
}

QString backupsLocation()
{
    return dataFolder() + QStringLiteral("/backups");
}

QString backupsFolder()
{
    return created(backupsLocation());
}

QString recordingsLocation()
{
    return dataFolder() + QStringLiteral("/recordings");
}

QString recordingsFolder()
{
    return created(recordingsLocation());
}

QString historyDatabase()
{
    // Only the folder is checked and created; the database file itself is not.
    return created(dataFolder()).isEmpty() ? QString() : dataFolder() + QStringLiteral("/history.sqlite");
}

} // namespace krv::AppPaths
