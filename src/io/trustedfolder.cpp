/*
 * Decides whether a folder may be used. factsOf collects what stat reports, judge applies the rule
 * to those facts alone, and check joins the two for the effective user. ensure first creates a
 * missing folder and then runs the same check, and message turns a verdict into a sentence.
 */
#include "io/trustedfolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace krv::trustedfolder {

Verdict judge(const Facts &facts, uint user)
{
    // The tests run in this order, so a missing path is Missing before its owner or mode is looked
    // at.
    if (!facts.exists)
        return Verdict::Missing;
    if (!facts.isFolder)
        return Verdict::NotFolder;
    if (facts.owner != user)
        return Verdict::OtherOwner;
#ifdef Q_OS_UNIX
    // Any group or other write bit is enough: mode 0775 fails here, while 0755 passes.
    if (facts.mode & (S_IWGRP | S_IWOTH))
        return Verdict::WritableByOthers;
#endif
    return Verdict::Trusted;
}

Facts factsOf(const QString &path)
{
    Facts f;
#ifdef Q_OS_UNIX
    struct stat st {};
    // A failed stat, whatever its reason, leaves the defaults, which judge reports as Missing.
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0)
        return f;
    f.exists = true;
    f.isFolder = S_ISDIR(st.st_mode);
    f.owner = st.st_uid;
    // 07777 keeps the permission, setuid, setgid and sticky bits and drops the file-type bits.
    f.mode = st.st_mode & 07777;
#else
    const QFileInfo fi(path);
    f.exists = fi.exists();
    f.isFolder = fi.isDir();
#endif
    return f;
}

Verdict check(const QString &path)
{
#ifdef Q_OS_UNIX
    return judge(factsOf(path), ::geteuid());
#else
    // Owner and user are both 0 here, so only existence and being a folder decide.
    return judge(factsOf(path), 0);
#endif
}

Verdict ensure(const QString &path)
{
    if (path.isEmpty())
        return Verdict::CannotCreate;
    if (!QFileInfo::exists(path)) {
        const QString parent = QFileInfo(QDir::cleanPath(path)).absolutePath();
        bool made = QDir().mkpath(parent);
#ifdef Q_OS_UNIX
        // The last component alone gets mode 0700 (less the umask). EEXIST counts as made because
        // the folder may appear after the exists test, and check then judges whatever is there.
        made = made && (::mkdir(QFile::encodeName(path).constData(), 0700) == 0 || errno == EEXIST);
#else
        made = made && QDir().mkpath(path);
#endif
        if (!made)
            return Verdict::CannotCreate;
    }
    return check(path);
}

QString message(Verdict v, const QString &path, Language lang)
{
    switch (v) {
    case Verdict::Trusted:
        return {};
    case Verdict::Missing:
        return pick(lang, QT_TRANSLATE_NOOP("krv740", "the folder %1 does not exist")).arg(path);
    case Verdict::NotFolder:
        return pick(lang, QT_TRANSLATE_NOOP("krv740", "%1 is not a folder")).arg(path);
    case Verdict::OtherOwner:
        return pick(lang, QT_TRANSLATE_NOOP("krv740", "the folder %1 belongs to another user and is not used"))
            .arg(path);
    case Verdict::WritableByOthers:
        return pick(lang, QT_TRANSLATE_NOOP("krv740", "the folder %1 is writable by other users and is not used"))
            .arg(path);
    case Verdict::CannotCreate:
        return pick(lang, QT_TRANSLATE_NOOP("krv740", "cannot create the folder %1")).arg(path);
    }
    return {};
}

} // namespace krv::trustedfolder
