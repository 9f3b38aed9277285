/*
 * Starts the krv740ctl program built with the tests (its path comes from KRV740_CTL_BINARY), waits
 * for it, and hands back its exit code and both output streams as a Run; readAll and writeFile
 * read or write a whole file for tests.
 */
#pragma once
// Runs the krv740ctl program built with the tests and collects what it said.
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QtTest>

namespace krv::test {

struct Run {
    int code = -1;
    QString out, err;
};

inline Run ctl(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral(KRV740_CTL_BINARY), args);
    Run r;
    // If the program fails to start or takes longer than 60 s, the Run keeps code -1 and empty
    // text.
    if (!p.waitForFinished(60000))
        return r;
    r.code = p.exitCode();
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

inline QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace krv::test
