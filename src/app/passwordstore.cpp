/*
 * Checks logins. Levels 1 to 3 are lines of pw.dat, stored with a byte shift. Levels 4 and 5 are
 * master passwords, kept as PBKDF2-SHA256 entries in a settings file, with built-in factory
 * entries used when that file holds none. tryLogin checks the pw.dat lines, then the masters, and
 * reports why a login could not be checked. When the program folder is not writable, the master
 * entries come from a system-wide file that is only read.
 */
#include "app/passwordstore.h"
#include "io/apppaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSettings>
#include <optional>

#include <openssl/crypto.h>
#include <openssl/evp.h>

#ifndef KRV740_SYSTEM_CONFIG_DIR
#define KRV740_SYSTEM_CONFIG_DIR "/etc/krv740"
#endif

namespace krv {

namespace {

const char kPasswordFile[] = "pw.dat";
const char kLogFile[] = "ST6UNST.LOG";
const char kSettingsFile[] = "krv740.ini";

// Factory master passwords, as PBKDF2 entries: the only form of them in the program.
const char *const kMasterDefaults[] = {
    "pbkdf2-sha256$200000$1f4c6a3af947a1d1a4d64dd8d6fffdf2$eb5471c1fcb6835ece24558316b9d5edaace342bbd13193ff6666b28b98bcec6",
    "pbkdf2-sha256$200000$750e9079d3704810843e47c37cd33c87$237cb9ca11918e22a8f2bc448e71b1917ecd2b6ab62c1556f534676a7f02f2ab",
};
// An entry reads "pbkdf2-sha256$ITERATIONS$SALTHEX$KEYHEX".
const char kEntryScheme[] = "pbkdf2-sha256";
constexpr int KeyLength = 32;
constexpr int SaltLength = 16;
constexpr int MaxIterations = 10000000; // beyond this an entry would stall the login

QString entryKey(int level) { return QStringLiteral("MasterPasswords/Level%1").arg(level); }
// Keys of the earlier single-round hashes; removed when an entry is written.
QString oldSaltKey(int level) { return QStringLiteral("MasterPasswords/Level%1Salt").arg(level); }
QString oldHashKey(int level) { return QStringLiteral("MasterPasswords/Level%1Hash").arg(level); }

// PBKDF2-HMAC-SHA256 (OpenSSL's libcrypto: several times faster than a generic HMAC loop,
// which matters at 200,000 rounds per login attempt). Empty on failure.
QByteArray derive(const QString &password, const QByteArray &salt, int iterations)
{
    const QByteArray pw = password.toUtf8();
    QByteArray key(KeyLength, '\0');
    if (PKCS5_PBKDF2_HMAC(pw.constData(), int(pw.size()), reinterpret_cast<const unsigned char *>(salt.constData()),
                          int(salt.size()), iterations, EVP_sha256(), KeyLength,
                          reinterpret_cast<unsigned char *>(key.data()))
        != 1)
        return {};
    return key;
}

// Compares in a time that does not depend on where the two first differ.
bool sameBytes(const QByteArray &a, const QByteArray &b)
{
    // A derive() failure yields an empty key, which never matches because of the isEmpty check.
    return a.size() == b.size() && !a.isEmpty() && CRYPTO_memcmp(a.constData(), b.constData(), size_t(a.size())) == 0;
}

struct ParsedEntry {
    int iterations = 0;
    QByteArray salt;
    QByteArray key;
};

std::optional<ParsedEntry> parseEntry(const QByteArray &entry)
{
    const QList<QByteArray> parts = entry.trimmed().split('$');
    if (parts.size() != 4 || parts.at(0) != kEntryScheme)
        return std::nullopt;
    bool ok = false;
    ParsedEntry e;
    e.iterations = parts.at(1).toInt(&ok);
    if (!ok || e.iterations < PasswordStore::MasterIterations || e.iterations > MaxIterations)
        return std::nullopt;
    auto hex = [](const QByteArray &t, QByteArray *out) {
        const auto r = QByteArray::fromHex(t);
        // fromHex skips characters that are not hex; the round trip rejects them and odd digit
        // counts. Upper-case digits pass through toLower.
        if (r.toHex() != t.toLower())
            return false;
        *out = r;
        return true;
    };
    // The salt must be at least 8 bytes and the key exactly 32.
    if (!hex(parts.at(2), &e.salt) || e.salt.size() < 8 || !hex(parts.at(3), &e.key) || e.key.size() != KeyLength)
        return std::nullopt;
    return e;
}

// Lines as a text-file reader sees them: ended by CR LF, CR or LF.
QList<QByteArray> splitLines(const QByteArray &data, int maxLines)
{
    // "a\r\nb\rc\n" gives a, b, c; "a\n\nb" gives a, "", b. A final line ending adds no empty
    // line.
    QList<QByteArray> lines;
    qsizetype i = 0;
    while (i < data.size() && lines.size() < maxLines) {
        qsizetype j = i;
        while (j < data.size() && data.at(j) != '\r' && data.at(j) != '\n')
            ++j;
        lines << data.mid(i, j - i);
        if (j < data.size() && data.at(j) == '\r')
            ++j;
        if (j < data.size() && data.at(j) == '\n')
            ++j;
        i = j;
    }
    return lines;
}

} // namespace

PasswordStore::PasswordStore(const QString &folder)
    : m_folder(folder.isEmpty() ? AppPaths::userFilesFolder() : folder)
{
    m_masterFile = settingsFile();
    if (installedSystemWide())
        useSystemMasterFile(systemMasterFile());
}

void PasswordStore::useSystemMasterFile(const QString &file)
{
    m_masterFile = file;
    m_masterWritable = false;
}

QString PasswordStore::systemMasterFile()
{
    return QDir(QStringLiteral(KRV740_SYSTEM_CONFIG_DIR)).filePath(QLatin1String(kSettingsFile));
}

bool PasswordStore::installedSystemWide()
{
    return !QFileInfo(QCoreApplication::applicationDirPath()).isWritable();
}

QString PasswordStore::passwordFile() const { return QDir(m_folder).filePath(QLatin1String(kPasswordFile)); }
QString PasswordStore::logFile() const { return QDir(m_folder).filePath(QLatin1String(kLogFile)); }
QString PasswordStore::settingsFile() const { return QDir(m_folder).filePath(QLatin1String(kSettingsFile)); }

QByteArray PasswordStore::scramble(const QString &password)
{
    QByteArray out;
    for (const QChar c : password) {
        // Characters below U+0100 become one byte each, others their UTF-8 bytes. Each byte is
        // shifted by 10 modulo 256, so 'A' (0x41) becomes 0x4B and 0xF8 becomes 0x02.
        const QByteArray bytes = c.unicode() < 0x100 ? QByteArray(1, char(c.unicode())) : QString(c).toUtf8();
        for (const char b : bytes)
            out.append(char((quint8(b) + 10) & 0xFF));
    }
    return out;
}

bool PasswordStore::passwordFileMissing() const
{
    // A broken symlink is there: it is an unreadable file, not a missing one.
    const QFileInfo fi(passwordFile());
    return !fi.exists() && !fi.isSymLink();
}

void PasswordStore::registerInSetupLog() const
{
    // Runs only while pw.dat is still missing and the setup log exists. tryLogin calls it just
    // before creating pw.dat, so the line is added once for each creation.
    if (!passwordFileMissing() || !QFileInfo::exists(logFile()))
        return;
    QFile in(logFile());
    if (!in.open(QIODevice::ReadOnly))
        return;
    const QList<QByteArray> lines = splitLines(in.readAll(), INT_MAX);
    in.close();
    QByteArray text;
    // The whole log is rewritten with CR LF line endings before the ACTION line is appended.
    for (const QByteArray &l : lines)
        text += l + "\r\n";
    text += "ACTION: PrivateFile:  \"" + QDir::toNativeSeparators(QFileInfo(passwordFile()).absoluteFilePath()).toLocal8Bit()
            + "\"\r\n";
    safefile::saveFileAtomically(logFile(), text);
}

std::array<QByteArray, 3> PasswordStore::readLines(safefile::Result *status) const
{
    std::array<QByteArray, 3> out;
    QByteArray data;
    const safefile::Result r = safefile::readSmallFile(passwordFile(), &data);
    if (status)
        *status = r;
    if (!r.ok())
        return out;
    // Missing lines stay empty; only the first three are read.
    const QList<QByteArray> lines = splitLines(data, 3);
    for (int i = 0; i < int(lines.size()); ++i)
        out[size_t(i)] = lines.at(i);
    return out;
}

LoginResult PasswordStore::tryLogin(const QString &typed)
{
    LoginResult result;
    registerInSetupLog();
    if (passwordFileMissing()) {
        QDir().mkpath(m_folder);
        safefile::saveFileAtomically(passwordFile(), {});
    }
    safefile::Result read;
    const auto lines = readLines(&read);
    if (read.ok()) {
        const QByteArray s = scramble(typed);
        for (int line = 3; line >= 1; --line) {
            if (lines[size_t(line - 1)] == s) {
                result.level = line;
                return result;
            }
        }
    }
    bool damaged = false;
    for (int level = 4; level <= 5; ++level) {
        const MasterMatch m = matchMaster(level, typed);
        if (m == MasterMatch::Match) {
            result.level = level;
            return result;
        }
        damaged = damaged || m == MasterMatch::Damaged;
    }
    // Fails closed: without a readable pw.dat nothing but a master password logs in.
    if (!read.ok()) {
        result.problem = LoginProblem::PasswordFileUnreadable;
        result.detail = QDir::toNativeSeparators(passwordFile());
        result.file = read;
    } else if (damaged) {
        result.problem = LoginProblem::MasterEntryDamaged;
        result.detail = QDir::toNativeSeparators(m_masterFile);
    }
    return result;
}

QString PasswordStore::problemText(const LoginResult &r, Language lang)
{
    switch (r.problem) {
    case LoginProblem::None:
        return {};
    case LoginProblem::PasswordFileUnreadable:
        return pick(lang, QT_TRANSLATE_NOOP("krv740", "The password file cannot be read, so only the master passwords can log in.\n%1\n"
                    "Ask the administrator to repair or remove it (a missing file is created empty)."))
            .arg(safefile::message(r.file, r.detail, lang));
    case LoginProblem::MasterEntryDamaged:
        return pick(lang, QT_TRANSLATE_NOOP("krv740", "A master password entry in %1 is damaged; that master password cannot log in "
                    "until the entry is repaired or removed."))
            .arg(r.detail);
    }
    return {};
}

bool PasswordStore::changePassword(int line, const QString &password, QString *error)
{
    if (line < 1 || line > 3) {
        if (error)
            *error = QStringLiteral("no such password line");
        return false;
    }
    safefile::Result read;
    auto lines = readLines(&read);
    // A missing file is accepted: all lines start empty and the other two are kept empty.
    if (!read.ok() && read.status != safefile::Status::Missing) {
        if (error)
            *error = safefile::message(read, QDir::toNativeSeparators(passwordFile()), Language::English);
        return false;
    }
    lines[size_t(line - 1)] = scramble(password);
    QByteArray text;
    for (const QByteArray &l : lines)
        text += l + "\r\n";
    auto *rng = QRandomGenerator::global();
    // A fourth line of FillerLength printable characters from 0x21 to 0x7E follows; bounded()
    // excludes its upper limit.
    for (int i = 0; i < FillerLength; ++i)
        text += char(rng->bounded(0x21, 0x7F));
    text += "\r\n";

    const safefile::Result saved = safefile::saveFileAtomically(passwordFile(), text);
    if (!saved.ok()) {
        if (error)
            *error = safefile::message(saved, QDir::toNativeSeparators(passwordFile()), Language::English);
        return false;
    }
    return true;
}

QByteArray PasswordStore::masterEntry(const QString &password, const QByteArray &salt, int iterations)
{
    // A derive() failure leaves the key part empty, which parseEntry later rejects.
    return QByteArray(kEntryScheme) + '$' + QByteArray::number(iterations) + '$' + salt.toHex() + '$'
           + derive(password, salt, iterations).toHex();
}

PasswordStore::MasterMatch PasswordStore::matchMaster(int level, const QString &typed)
{
    if (level != 4 && level != 5)
        return MasterMatch::NoMatch;
    QByteArray entry;
    bool factory = false;
    {
        const QFileInfo fi(m_masterFile);
        // exists() is false for a broken symlink, so isSymLink counts it as present and
        // unreadable, as in passwordFileMissing().
        if (fi.exists() || fi.isSymLink()) {
            // A settings file that is there but cannot be read damages both entries.
            QByteArray probe;
            if (!safefile::readSmallFile(m_masterFile, &probe).ok())
                return MasterMatch::Damaged;
            QSettings s(m_masterFile, QSettings::IniFormat);
            if (s.status() != QSettings::NoError)
                return MasterMatch::Damaged;
            const QVariant v = s.value(entryKey(level));
            // An absent key leaves entry empty, and the factory entry is used instead.
            if (v.isValid()) {
                // Present but empty or not one text (a comma makes a list): damaged.
                if (v.typeId() != QMetaType::QString || v.toString().isEmpty())
                    return MasterMatch::Damaged;
                entry = v.toString().toLatin1();
            }
        }
    }
    if (entry.isEmpty()) {
        entry = kMasterDefaults[level - 4];
        factory = true;
    }
    const auto e = parseEntry(entry);
    if (!e)
        return MasterMatch::Damaged;
    // The typed password is derived with the entry's own salt and iteration count, then compared
    // in constant time.
    if (!sameBytes(derive(typed, e->salt, e->iterations), e->key))
        return MasterMatch::NoMatch;
    // The factory entry's salt is the same everywhere: give this installation its own.
    if (factory && m_masterWritable)
        setMasterPassword(level, typed);
    return MasterMatch::Match;
}

bool PasswordStore::setMasterPassword(int level, const QString &password)
{
    // Refused for other levels and for a read-only system master file.
    if ((level != 4 && level != 5) || !m_masterWritable)
        return false;
    QByteArray salt(SaltLength, '\0');
    // 16 fresh bytes from the system generator; the iteration count is left to masterEntry.
    QRandomGenerator::system()->generate(salt.begin(), salt.end());
    QSettings s(m_masterFile, QSettings::IniFormat);
    s.setValue(entryKey(level), QString::fromLatin1(masterEntry(password, salt)));
    // The old single-round keys are removed so that only the new entry describes this level.
    s.remove(oldSaltKey(level));
    s.remove(oldHashKey(level));
    s.sync();
    // sync() first, so that the status reflects the write to disk.
    return s.status() == QSettings::NoError;
}

} // namespace krv
