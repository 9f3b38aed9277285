// krv740ctl write FILE.Krv [--level N]: loads a configuration file and writes it to the controller.
#include "clicommon.h"
#include "config/configfile.h"
#include "config/parametermodel.h"
#include "config/transfer.h"

#include <QEventLoop>
#include <QFile>

namespace krv::cli {

namespace {

constexpr int WriteAttempts = 3;

void drawProgress(QTextStream &err, int percent, int k)
{
    const int width = 40;
    const int filled = percent * width / 100;
    err << "\r[" << QString(filled, QLatin1Char('#')) << QString(width - filled, QLatin1Char('.')) << "] "
        << QString::number(percent).rightJustified(3) << "%";
    if (k >= 0)
        err << "  register " << QString::number(k).rightJustified(3);
    err.flush();
}

int writeVerb(Context &ctx)
{
    QString levelText;
    int level = 3;
    if (ctx.takeOption(QStringLiteral("--level"), &levelText)) {
        bool ok = false;
        level = levelText.toInt(&ok);
        if (!ok || level < 1 || level > 5) {
            ctx.err << "krv740ctl: --level takes 1 to 5\n";
            return 2;
        }
    }
    if (ctx.args.size() != 1) {
        ctx.err << "krv740ctl: write needs one FILE.Krv\n";
        return 2;
    }
    const QString path = ctx.args.at(0);
    QByteArray text;
    if (!ctx.readConfigText(path, &text))
        return 1;

    ParameterModel model(ctx.lang);
    Session session;
    session.UI_Language = ctx.lang;
    session.Access_Level = qint16(level);
    const configfile::LoadResult loaded = configfile::LoadConfigVal1(text, model, session.Module_Version);
    if (loaded.status == configfile::LoadStatus::WrongTag) {
        ctx.err << "krv740ctl: " << path << " is not a configuration file (it does not start with KRV740DC0)\n";
        return 1;
    }
    if (loaded.status == configfile::LoadStatus::BadField) {
        ctx.err << "krv740ctl: " << path << ": field " << loaded.k << " is not a register value (0..65535)\n";
        return 1;
    }

    auto link = ctx.openLink();
    if (!link)
        return 1;
    TransferEnv env;
    env.link = link.get();
    env.model = &model;
    env.session = &session;
    env.stationAddr = [&ctx] { return quint8(ctx.station); };
    env.openPort = [&] { return link->isOpen(); };

    ConfigWriter writer(env);
    int tries = 0;
    int lastK = -1;
    link->setRetryPrompt([&](std::function<void(bool)> answer) {
        ++tries;
        const bool retry = tries < WriteAttempts;
        ctx.err << "\nkrv740ctl: no echo from the controller (try " << tries << " of " << WriteAttempts << ")"
                << (retry ? ", retrying" : "") << "\n";
        ctx.err.flush();
        answer(retry);
    });
    QObject::connect(link.get(), &ModbusLink::requestSent, &writer, [&](const QByteArray &frame) {
        if (quint8(frame.at(1)) == 6)
            lastK = quint8(frame.at(2)) * 256 + quint8(frame.at(3));
    });
    bool drawing = false;
    QObject::connect(&writer, &ConfigWriter::writingStarted, &writer, [&] {
        drawing = true;
        drawProgress(ctx.err, 0, -1);
    });
    int drawn = 0;
    QObject::connect(&writer, &ConfigWriter::progressChanged, &writer, [&](int p) {
        tries = 0;
        if (p == drawn)
            return; // one line update per percent, not per register
        drawn = p;
        drawProgress(ctx.err, p, p == 100 ? -1 : lastK);
    });
    QEventLoop loop;
    ConfigWriter::Result result = ConfigWriter::Result::Completed;
    QObject::connect(&writer, &ConfigWriter::finished, &loop, [&](ConfigWriter::Result r) {
        result = r;
        loop.quit();
    });
    writer.WriteConfig_All();
    loop.exec();
    if (drawing)
        ctx.err << "\n";

    const QString device = link->device();
    switch (result) {
    case ConfigWriter::Result::Completed:
        ctx.out << "wrote " << writer.registersWritten() << " configuration registers from "
                << path.section(QLatin1Char('/'), -1) << " to " << device << " (" << model.moduleTypeName()
                << ", software version " << session.Module_Version << ", level " << level << ")\n";
        return 0;
    case ConfigWriter::Result::PortNotOpened:
        ctx.err << "krv740ctl: the port " << device << " is not open\n";
        break;
    case ConfigWriter::Result::ModuleTypeUnread:
        ctx.err << "krv740ctl: the controller did not answer the module-type read; nothing was written\n";
        break;
    case ConfigWriter::Result::ModuleTypeMismatch:
        ctx.err << "krv740ctl: module type not match: the file is for an " << model.moduleTypeName()
                << " and the controller is the other type; nothing was written (use --level 4 to write the"
                   " module type as well)\n";
        break;
    case ConfigWriter::Result::WriteFailed:
        ctx.err << "krv740ctl: register " << writer.stoppedAt() << " was not acknowledged after " << WriteAttempts
                << " tries; " << writer.registersWritten()
                << " registers before it are written, the rest are not\n";
        break;
    case ConfigWriter::Result::CollectFailed:
        ctx.err << "krv740ctl: the value of register " << writer.stoppedAt() << " cannot be written; "
                << writer.registersWritten() << " registers before it are written\n";
        break;
    case ConfigWriter::Result::Cancelled:
        ctx.err << "krv740ctl: cancelled after " << writer.registersWritten() << " registers\n";
        break;
    }
    return 1;
}

const Registrar reg(QStringLiteral("write"),
                    QStringLiteral("write FILE.Krv [--level N] write a configuration file to the controller"
                                   " (module-type check unless level 4 or 5)"),
                    writeVerb,
                    {{QStringLiteral("level"), QStringLiteral("Access level 1..5 to write with (default 3)."), QStringLiteral("N")}});

} // namespace
} // namespace krv::cli
