/*
 * Writes configuration snapshots into a backups folder and reads them back. save first has
 * trustedfolder check or create the folder. It then names the file from time, module type and
 * station, adds a counter when that name is taken, and writes the image's register line
 * atomically. list recovers date, type and station from names of the same pattern, and loadImage
 * parses any .Krv text back into an image.
 */
#include "config/backupstore.h"
#include "io/trustedfolder.h"
#include "io/safefile.h"
#include "config/krvfile.h"
#include "config/registermap.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>

namespace krv {

namespace {

const QString DateFormat = QStringLiteral("yyyy-MM-dd_HH-mm-ss");

ModuleType imageModuleType(const QByteArray &image)
{
    // Bit 0 of register 99 picks the type that goes into the name: set gives AutoStart, clear
    // gives AMF.
    return imageRegister(image, 99) & 1 ? ModuleType::AutoStart : ModuleType::AMF;
}

} // namespace

QString BackupStore::fileName(const QDateTime &when, ModuleType type, int station)
{
    return QStringLiteral("%1_%2_st%3.Krv").arg(when.toString(DateFormat), moduleShortCaption(type)).arg(station);
}

QByteArray imageFileLine(const QByteArray &image)
{
    QVector<int> regs(cfg::RegisterCount);
    for (int k = 0; k < cfg::RegisterCount; ++k)
        regs[k] = imageRegister(image, k);
    // An empty line results when krvfile::format gives no text for these values.
    return krvfile::format(regs).value_or(QByteArray());
}

QString BackupStore::save(const QByteArray &image, int station, const QDateTime &when, QString *error) const
{
    auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        return QString();
    };
    if (m_folder.isEmpty())
        return fail(QStringLiteral("no backups folder"));
    // Made private to the user when missing; never a folder others could plant files in.
    const trustedfolder::Verdict folder = trustedfolder::ensure(m_folder);
    if (folder != trustedfolder::Verdict::Trusted)
        return fail(trustedfolder::message(folder, m_folder, Language::English));
    const QString base = fileName(when, imageModuleType(image), station);
    QString path = QDir(m_folder).filePath(base);
    // Counter example: if "..._AMF_st1.Krv" exists it tries "..._AMF_st1-2.Krv", then "-3", and so
    // on; completeBaseName drops ".Krv" before the counter is added.
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = QDir(m_folder).filePath(QFileInfo(base).completeBaseName() + QStringLiteral("-%1.Krv").arg(n));
    const safefile::Result r = safefile::saveFileAtomically(path, imageFileLine(image) + "\r\n");
    if (!r.ok())
        return fail(r.detail.isEmpty() ? QStringLiteral("cannot write %1").arg(path) : r.detail);
    return path;
}

QVector<BackupEntry> BackupStore::list() const
{
    static const QRegularExpression re(
        QStringLiteral("^(\\d{4}-\\d\\d-\\d\\d_\\d\\d-\\d\\d-\\d\\d)_(AMF|ASM)_st(\\d+)(-\\d+)?\\.Krv$"));
    QVector<BackupEntry> out;
    const QFileInfoList files = QDir(m_folder).entryInfoList({QStringLiteral("*.Krv")}, QDir::Files);
    for (const QFileInfo &fi : files) {
        const auto m = re.match(fi.fileName());
        if (!m.hasMatch())
            continue;
        BackupEntry e;
        e.path = fi.absoluteFilePath();
        // The time is taken from the name, not from the file's timestamps, so it has one-second
        // precision.
        e.taken = QDateTime::fromString(m.captured(1), DateFormat);
        e.moduleType = m.captured(2) == QLatin1String("ASM") ? ModuleType::AutoStart : ModuleType::AMF;
        e.station = m.captured(3).toInt();
        e.size = fi.size();
        out << e;
    }
    std::sort(out.begin(), out.end(), [](const BackupEntry &a, const BackupEntry &b) {
        // Newest first; entries with the same second are ordered by path, descending, so the
        // result does not depend on directory order.
        return a.taken != b.taken ? a.taken > b.taken : a.path > b.path;
    });
    return out;
}

QByteArray BackupStore::loadImage(const QString &path)
{
    QByteArray text;
    // An unreadable file and a file without a valid tag both give an empty image.
    if (!safefile::readSmallFile(path, &text).ok() || !krvfile::hasValidTag(text))
        return {};
    return krvfile::toImage(text, krvfile::FieldCount).value_or(QByteArray());
}

} // namespace krv
