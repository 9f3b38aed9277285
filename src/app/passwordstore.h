#pragma once
// The password file pw.dat, the setup log line that registers it, and the master passwords.
//
// pw.dat (in the program folder): line 1 operator (level 1), line 2 technician (level 2),
// line 3 engineer (level 3), each scrambled (every byte of the password + 10) and ended by
// CR LF; anything after line 3 is filler. A missing line reads as empty.
//
// The two master passwords (levels 4 and 5) live in the settings file krv740.ini beside
// the program as salted SHA-256 hashes; the file is created on first use with the factory
// master passwords, whose hashes are the only form of them in the program.
#include <QByteArray>
#include <QString>
#include <array>

namespace krv {

class PasswordStore
{
public:
    // `folder` holds pw.dat, ST6UNST.LOG and krv740.ini; empty means the program folder.
    explicit PasswordStore(const QString &folder = {});

    QString folder() const { return m_folder; }
    QString passwordFile() const;
    QString logFile() const;
    QString settingsFile() const;

    // Password characters as bytes (Latin-1 characters one byte each, others as UTF-8),
    // each byte + 10 modulo 256. Same password, same bytes: that is all the reader needs.
    static QByteArray scramble(const QString &password);

    // The login: registers pw.dat in the setup log when pw.dat is missing and the log exists,
    // creates pw.dat when missing, then compares the typed password with line 3, line 2,
    // line 1, master level 4 and master level 5. Returns the level, 0 when nothing matches.
    int login(const QString &typed);

    // The first three lines of pw.dat as stored (scrambled); missing lines are empty.
    std::array<QByteArray, 3> readLines() const;

    // Replaces line `line` (1..3) by the scrambled `password`, copies the two others byte for
    // byte, appends 1001 printable filler characters and CR LF. The file is replaced
    // atomically (temporary file, then rename): a failure leaves the old file intact.
    bool changePassword(int line, const QString &password, QString *error = nullptr);

    // Master password of level 4 or 5 equal to `typed`?
    bool matchesMaster(int level, const QString &typed);
    // Stores a new master password for level 4 or 5 with a fresh random salt.
    bool setMasterPassword(int level, const QString &password);

    static constexpr int FillerLength = 1001;

private:
    void registerInSetupLog() const;
    void ensurePasswordFile() const;
    void ensureSettings();

    QString m_folder;
};

} // namespace krv
