#pragma once
// Where the programs keep the files of a user.
//
// pw.dat, ST6UNST.LOG and krv740.ini sit beside the program while its folder is writable
// (a build folder or a portable copy); an installed program, whose folder belongs to the
// system, keeps them in the user's configuration folder instead. Files the programs make
// for the user (backups, recordings, the history database) live under the data folder.
//
// The configuration folder is the desktop program's QStandardPaths::AppConfigLocation
// (~/.config/KRV/krv740); the data folder is $XDG_DATA_HOME/krv740 (~/.local/share/krv740).
// Both are spelled out here so that krv740ctl and the simulator, which have application names
// of their own, find the same ones.
#include <QString>

namespace krv::AppPaths {

inline constexpr char Organisation[] = "KRV";
inline constexpr char Application[] = "krv740";
inline constexpr char DesktopFileName[] = "krv740";

// The user's configuration folder of the program (not created).
QString configFolder();
// The user's data folder of the program (not created).
QString dataFolder();

// Folder of pw.dat, ST6UNST.LOG and krv740.ini: the program folder when it is writable,
// otherwise the configuration folder, created when missing.
QString userFilesFolder();
// The choice itself: `programFolder` when writable, else `configFolder`.
QString chooseUserFilesFolder(const QString &programFolder, const QString &configFolder);

// Where the snapshots taken before writes go (not created; saving a snapshot creates it).
QString backupsLocation();

// Where recordings go (not created; the recorder creates and checks it).
QString recordingsLocation();

// Folders under the data folder, created when missing; empty text when they cannot be, or
// when they belong to another user or others may write into them (a warning says which).
QString backupsFolder();
QString recordingsFolder();
// The history database file; its folder is created when missing.
QString historyDatabase();

} // namespace krv::AppPaths
