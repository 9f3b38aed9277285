#include "app/passwordstore.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QSettings>

namespace krv {

namespace {

const char kPasswordFile[] = "pw.dat";
const char kLogFile[] = "ST6UNST.LOG";
const char kSettingsFile[] = "krv740.ini";

// Factory master passwords, as salt and SHA-256(salt + password).
struct MasterDefault {
    int level;
    const char *salt;
    const char *hash;
};
const MasterDefault kMasterDefaults[] = {
    {4, "dd1169305ba91967a5049a6406269ff6", "bc1c04faf4811de10b2073e396b892dee0cee5ebada7acf5cb984b49b701c56d"},
    {5, "93ad169ae3d774b3347e8a5824f96c71", "4c1f74b8093142d568832ac6e3df0e0db521467c5ec28fddb95a35dfc3abd7e5"},
};

QString saltKey(int level) { return QStringLiteral("MasterPasswords/Level%1Salt").arg(level); }
QString hashKey(int level) { return QStringLiteral("MasterPasswords/Level%1Hash").arg(level); }

QByteArray hashOf(const QByteArray &salt, const QString &password)
{
    return QCryptographicHash::hash(salt + password.toUtf8(), QCryptographicHash::Sha256);
}

// Lines as a text-file reader sees them: ended by CR LF, CR or LF.
QList<QByteArray> splitLines(const QByteArray &data, int maxLines)
{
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
    : m_folder(folder.isEmpty() ? QCoreApplication::applicationDirPath() : folder)
{
}

QString PasswordStore::passwordFile() const { return QDir(m_folder).filePath(QLatin1String(kPasswordFile)); }
QString PasswordStore::logFile() const { return QDir(m_folder).filePath(QLatin1String(kLogFile)); }
QString PasswordStore::settingsFile() const { return QDir(m_folder).filePath(QLatin1String(kSettingsFile)); }

QByteArray PasswordStore::scramble(const QString &password)
{
    QByteArray out;
    for (const QChar c : password) {
        const QByteArray bytes = c.unicode() < 0x100 ? QByteArray(1, char(c.unicode())) : QString(c).toUtf8();
        for (const char b : bytes)
            out.append(char((quint8(b) + 10) & 0xFF));
    }
    return out;
}

void PasswordStore::registerInSetupLog() const
{
    if (QFileInfo::exists(passwordFile()) || !QFileInfo::exists(logFile()))
        return;
    QFile in(logFile());
    if (!in.open(QIODevice::ReadOnly))
        return;
    const QList<QByteArray> lines = splitLines(in.readAll(), INT_MAX);
    in.close();
    QByteArray text;
    for (const QByteArray &l : lines)
        text += l + "\r\n";
    text += "ACTION: PrivateFile:  \"" + QDir::toNativeSeparators(QFileInfo(passwordFile()).absoluteFilePath()).toLocal8Bit()
            + "\"\r\n";
    QSaveFile out(logFile());
    if (out.open(QIODevice::WriteOnly)) {
        out.write(text);
        out.commit();
    }
}

void PasswordStore::ensurePasswordFile() const
{
    QFile f(passwordFile());
    if (f.open(QIODevice::Append))
        f.close();
}

std::array<QByteArray, 3> PasswordStore::readLines() const
{
    std::array<QByteArray, 3> out;
    QFile f(passwordFile());
    if (!f.open(QIODevice::ReadOnly))
        return out;
    const QList<QByteArray> lines = splitLines(f.readAll(), 3);
    for (int i = 0; i < int(lines.size()); ++i)
        out[size_t(i)] = lines.at(i);
    return out;
}

int PasswordStore::login(const QString &typed)
{
    registerInSetupLog();
    ensurePasswordFile();
    const auto lines = readLines();
    const QByteArray s = scramble(typed);
    for (int line = 3; line >= 1; --line) {
        if (lines[size_t(line - 1)] == s)
            return line;
    }
    if (matchesMaster(4, typed))
        return 4;
    if (matchesMaster(5, typed))
        return 5;
    return 0;
}

bool PasswordStore::changePassword(int line, const QString &password, QString *error)
{
    if (line < 1 || line > 3) {
        if (error)
            *error = QStringLiteral("no such password line");
        return false;
    }
    auto lines = readLines();
    lines[size_t(line - 1)] = scramble(password);
    QByteArray text;
    for (const QByteArray &l : lines)
        text += l + "\r\n";
    auto *rng = QRandomGenerator::global();
    for (int i = 0; i < FillerLength; ++i)
        text += char(rng->bounded(0x21, 0x7F));
    text += "\r\n";

    QSaveFile out(passwordFile());
    if (!out.open(QIODevice::WriteOnly) || out.write(text) != text.size() || !out.commit()) {
        if (error)
            *error = out.errorString();
        return false;
    }
    return true;
}

void PasswordStore::ensureSettings()
{
    QSettings s(settingsFile(), QSettings::IniFormat);
    bool changed = false;
    for (const MasterDefault &d : kMasterDefaults) {
        const QByteArray salt = QByteArray::fromHex(s.value(saltKey(d.level)).toByteArray());
        const QByteArray hash = QByteArray::fromHex(s.value(hashKey(d.level)).toByteArray());
        if (salt.isEmpty() || hash.size() != 32) {
            s.setValue(saltKey(d.level), QByteArray(d.salt));
            s.setValue(hashKey(d.level), QByteArray(d.hash));
            changed = true;
        }
    }
    if (changed)
        s.sync();
}

bool PasswordStore::matchesMaster(int level, const QString &typed)
{
    ensureSettings();
    QSettings s(settingsFile(), QSettings::IniFormat);
    QByteArray salt = QByteArray::fromHex(s.value(saltKey(level)).toByteArray());
    QByteArray hash = QByteArray::fromHex(s.value(hashKey(level)).toByteArray());
    if (salt.isEmpty() || hash.size() != 32) {
        // Settings file not writable: the factory values still hold.
        for (const MasterDefault &d : kMasterDefaults) {
            if (d.level == level) {
                salt = QByteArray::fromHex(d.salt);
                hash = QByteArray::fromHex(d.hash);
            }
        }
    }
    if (salt.isEmpty())
        return false;
    return hashOf(salt, typed) == hash;
}

bool PasswordStore::setMasterPassword(int level, const QString &password)
{
    if (level != 4 && level != 5)
        return false;
    QByteArray salt(16, '\0');
    QRandomGenerator::system()->generate(salt.begin(), salt.end());
    QSettings s(settingsFile(), QSettings::IniFormat);
    s.setValue(saltKey(level), salt.toHex());
    s.setValue(hashKey(level), hashOf(salt, password).toHex());
    s.sync();
    return s.status() == QSettings::NoError;
}

} // namespace krv
