#include "io/safefile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace krv::safefile {

namespace {

Result fail(Status s, const QString &detail = {})
{
    return Result{s, detail};
}

// The target exists (after following symlinks) and is something other than a regular file.
bool existsButNotRegular(const QFileInfo &fi)
{
    return fi.exists() && !fi.isFile();
}

#ifdef Q_OS_UNIX
QString systemError(int err)
{
    return QString::fromLocal8Bit(std::strerror(err));
}
#endif

} // namespace

Result readSmallFile(const QString &path, QByteArray *data, qint64 maxSize)
{
    data->clear();
    const QFileInfo fi(path);
    if (path.isEmpty())
        return fail(Status::Missing);
    if (!fi.exists()) {
        // A symlink that points nowhere is there, but cannot be read: not "missing".
        if (fi.isSymLink())
            return fail(Status::CannotRead, QStringLiteral("broken symbolic link"));
        return fail(Status::Missing);
    }
    // Refused before opening: opening a FIFO blocks, opening a serial device has effects.
    if (!fi.isFile())
        return fail(Status::NotRegular);
    if (fi.size() > maxSize)
        return fail(Status::TooLarge);

    QFile f;
#ifdef Q_OS_UNIX
    // Opened without blocking and checked again on the open file, in case the name was
    // swapped for something else in between.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return fail(Status::CannotRead, systemError(errno));
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return fail(Status::NotRegular);
    }
    if (!f.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return fail(Status::CannotRead, f.errorString());
    }
#else
    f.setFileName(path);
    if (!f.open(QIODevice::ReadOnly))
        return fail(Status::CannotRead, f.errorString());
#endif
    // One byte more than allowed tells a file that grew since it was looked at.
    const QByteArray bytes = f.read(maxSize + 1);
    if (f.error() != QFileDevice::NoError)
        return fail(Status::CannotRead, f.errorString());
    if (bytes.size() > maxSize)
        return fail(Status::TooLarge);
    *data = bytes;
    return {};
}

Result saveFileAtomically(const QString &path, const QByteArray &data)
{
    if (path.isEmpty())
        return fail(Status::CannotWrite, QStringLiteral("no file name"));
    if (existsButNotRegular(QFileInfo(path)))
        return fail(Status::NotRegular);

    QSaveFile f(path);
    // Unbuffered: every write reaches the system at once and its failure is seen here,
    // instead of inside commit(), which (Qt 6.4) would put a short file in place anyway.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return fail(Status::CannotWrite, f.errorString());
    auto abandon = [&f](const QString &why) {
        f.cancelWriting();
        return fail(Status::CannotWrite, why);
    };
    qint64 done = 0;
    while (done < data.size()) {
        const qint64 n = f.write(data.constData() + done, data.size() - done);
        if (n <= 0)
            return abandon(f.errorString());
        done += n;
    }
    if (!f.flush() || f.error() != QFileDevice::NoError)
        return abandon(f.errorString());
#ifdef Q_OS_UNIX
    // Some file systems report a full disk only when the data is forced out.
    if (::fsync(f.handle()) != 0 && errno != EINVAL && errno != EROFS)
        return abandon(systemError(errno));
#endif
    if (!f.commit())
        return fail(Status::CannotWrite, f.errorString());
    return {};
}

void ignoreFileSizeSignal()
{
#ifdef Q_OS_UNIX
    std::signal(SIGXFSZ, SIG_IGN);
#endif
}

QString message(const Result &r, const QString &path, Language lang)
{
    const QString why = r.detail.isEmpty() ? QString() : pick(lang, QT_TRANSLATE_NOOP("krv740", " (%1)")).arg(r.detail);
    switch (r.status) {
    case Status::Ok:
        return {};
    case Status::Missing:
        return pick(lang, QT_TRANSLATE_NOOP("krv740", "%1 does not exist.")).arg(path);
    case Status::NotRegular:
        return pick(lang, QT_TRANSLATE_NOOP("krv740", "%1 is not a regular file (a folder, device or pipe); it was left alone."))
            .arg(path);
    case Status::TooLarge:
        return pick(lang, QT_TRANSLATE_NOOP("krv740", "%1 is larger than %2 KB: it is not a file of this program."))
            .arg(path)
            .arg(MaxInputSize / 1024);
    case Status::CannotRead:
        return pick(lang, QT_TRANSLATE_NOOP("krv740", "%1 cannot be read%2.")).arg(path, why);
    case Status::CannotWrite:
        return pick(lang, QT_TRANSLATE_NOOP("krv740", "%1 could not be written%2; an existing file of that name is unchanged."))
            .arg(path, why);
    }
    return {};
}

} // namespace krv::safefile
