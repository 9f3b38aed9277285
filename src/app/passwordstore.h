#pragma once
// The password file pw.dat, the setup log line that registers it, and the master passwords.
//
// pw.dat (in the program folder): line 1 operator (level 1), line 2 technician (level 2),
// line 3 engineer (level 3), each scrambled (every byte of the password + 10) and ended by
// CR LF; anything after line 3 is filler. A missing line reads as empty. Only a missing
// pw.dat is created (empty); one that is there but cannot be read (a folder, a broken link,
// a file of another user, more than 64 KB) refuses every login but the master passwords.
//
// The two master passwords (levels 4 and 5) are kept only as PBKDF2-HMAC-SHA256 hashes with
// a random salt per entry, in a settings file: krv740.ini beside pw.dat, or, when the
// program is installed system-wide (its folder is not writable), the file in the system's
// configuration folder (/etc/krv740/krv740.ini), which users cannot change and the program
// never writes. An entry that is missing stands for the factory master password; a damaged
// entry refuses its master login.
#include "domain/language.h"
#include "io/safefile.h"

#include <QByteArray>
#include <QString>
#include <array>

namespace krv {

// Why a login was refused beyond a plain wrong password.
enum class LoginProblem {
    None,
    PasswordFileUnreadable, // pw.dat exists but cannot be read: only master passwords log in
    MasterEntryDamaged,     // the typed password is not a user password and a master entry is damaged
};

struct LoginResult {
    int level = 0; // 0: refused
    LoginProblem problem = LoginProblem::None;
    QString detail;        // the file concerned
    safefile::Result file; // why pw.dat could not be read (PasswordFileUnreadable)
};

class PasswordStore
{
public:
    // `folder` holds pw.dat, ST6UNST.LOG and krv740.ini; empty: AppPaths::userFilesFolder().
    explicit PasswordStore(const QString &folder = {});

    QString folder() const { return m_folder; }
    QString passwordFile() const;
    QString logFile() const;
    QString settingsFile() const;

    // Where the master-password hashes are read from, and whether the program may write them.
    QString masterFile() const { return m_masterFile; }
    bool masterFileWritable() const { return m_masterWritable; }
    // Reads the master hashes from `file` and never writes them (a system-wide installation).
    void useSystemMasterFile(const QString &file);
    // The system-wide master-password file (/etc/krv740/krv740.ini).
    static QString systemMasterFile();
    // True when the program's own folder cannot be written by this user.
    static bool installedSystemWide();

    // Password characters as bytes (Latin-1 characters one byte each, others as UTF-8),
    // each byte + 10 modulo 256. Same password, same bytes: that is all the reader needs.
    static QByteArray scramble(const QString &password);

    // The login: registers pw.dat in the setup log when pw.dat is missing and the log exists,
    // creates pw.dat when missing, then compares the typed password with line 3, line 2,
    // line 1, master level 4 and master level 5.
    LoginResult tryLogin(const QString &typed);
    // The level of tryLogin, 0 when refused.
    int login(const QString &typed) { return tryLogin(typed).level; }
    // The message that explains a refusal with a problem (empty for LoginProblem::None).
    static QString problemText(const LoginResult &r, Language lang);

    // The first three lines of pw.dat as stored (scrambled); missing lines are empty.
    // `status` (optional) tells whether the file could be read; on any failure the lines
    // are empty.
    std::array<QByteArray, 3> readLines(safefile::Result *status = nullptr) const;

    // Replaces line `line` (1..3) by the scrambled `password`, copies the two others byte for
    // byte, appends 1001 printable filler characters and CR LF. The file is replaced
    // atomically and every byte is checked: a failure leaves the old file intact. A pw.dat
    // that exists but cannot be read is not rewritten (its other lines would be lost).
    bool changePassword(int line, const QString &password, QString *error = nullptr);

    // Outcome of comparing a typed password with the master entry of one level.
    enum class MasterMatch { Match, NoMatch, Damaged };
    MasterMatch matchMaster(int level, const QString &typed);
    // Master password of level 4 or 5 equal to `typed`?
    bool matchesMaster(int level, const QString &typed) { return matchMaster(level, typed) == MasterMatch::Match; }
    // Stores a new master password for level 4 or 5 with a fresh random salt (only where the
    // master file is writable).
    bool setMasterPassword(int level, const QString &password);

    static constexpr int FillerLength = 1001;
    // PBKDF2 rounds of a new entry; entries with fewer are refused as damaged.
    static constexpr int MasterIterations = 200000;

    // One stored master entry: "pbkdf2-sha256$<iterations>$<salt hex>$<key hex>".
    static QByteArray masterEntry(const QString &password, const QByteArray &salt, int iterations = MasterIterations);

private:
    void registerInSetupLog() const;
    bool passwordFileMissing() const;

    QString m_folder;
    QString m_masterFile;
    bool m_masterWritable = true;
};

} // namespace krv
