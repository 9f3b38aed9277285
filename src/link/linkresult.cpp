#include "link/linkresult.h"

namespace krv {

namespace {

QString tr2(bool chinese, const char *en, const char *zh)
{
    return QString::fromUtf8(chinese ? zh : en);
}

QString bracketed(bool zh, const QString &text)
{
    if (text.isEmpty())
        return QString();
    return (zh ? QStringLiteral("（") : QStringLiteral(" (")) + text + (zh ? QStringLiteral("）") : QStringLiteral(")"));
}

bool isCoilFunction(quint8 f)
{
    return f == 1 || f == 5;
}

} // namespace

QString exceptionName(quint8 code, bool chinese)
{
    switch (code) {
    case 1: return tr2(chinese, "illegal function", "非法功能码");
    case 2: return tr2(chinese, "illegal data address", "非法数据地址");
    case 3: return tr2(chinese, "illegal data value", "非法数据值");
    case 4: return tr2(chinese, "device failure", "从站设备故障");
    case 5: return tr2(chinese, "acknowledge", "已确认");
    case 6: return tr2(chinese, "device busy", "从站设备忙");
    default: return tr2(chinese, "unknown exception", "未知异常");
    }
}

QString LinkResult::kindName(LinkError e)
{
    switch (e) {
    case LinkError::None: return QStringLiteral("ok");
    case LinkError::TimedOut: return QStringLiteral("time-out");
    case LinkError::WrongLength: return QStringLiteral("wrong length");
    case LinkError::BadCrc: return QStringLiteral("bad CRC");
    case LinkError::Exception: return QStringLiteral("exception");
    case LinkError::WrongStation: return QStringLiteral("wrong station");
    case LinkError::WrongFunction: return QStringLiteral("wrong function");
    case LinkError::WrongEcho: return QStringLiteral("wrong echo");
    case LinkError::LineNoise: return QStringLiteral("line noise");
    case LinkError::PortLost: return QStringLiteral("port lost");
    case LinkError::PortBusy: return QStringLiteral("port busy");
    case LinkError::PermissionDenied: return QStringLiteral("permission denied");
    case LinkError::NotOpen: return QStringLiteral("port not open");
    case LinkError::SendFailed: return QStringLiteral("send failed");
    case LinkError::BadRequest: return QStringLiteral("bad request");
    case LinkError::OpenFailed: return QStringLiteral("open failed");
    case LinkError::ConnectFailed: return QStringLiteral("cannot connect");
    }
    return QString();
}

QString LinkResult::diagnosis(bool chinese) const
{
    if (error == LinkError::None)
        return QString();
    const bool zh = chinese;
    const QString portText = port.isEmpty() ? tr2(zh, "no port", "无通讯口") : port;
    QString where = tr2(zh, "Port %1", "端口 %1").arg(portText);
    const bool portOnly = error == LinkError::PortBusy || error == LinkError::PermissionDenied
                          || error == LinkError::NotOpen || error == LinkError::OpenFailed
                          || error == LinkError::ConnectFailed || (error == LinkError::PortLost && function == 0);
    if (!portOnly && function != 0) {
        where += tr2(zh, ", station %1, function %2", "，站号 %1，功能码 %2").arg(station).arg(function);
        if (address >= 0)
            where += (isCoilFunction(function) ? tr2(zh, " at coil %1", "，线圈 %1") : tr2(zh, " at register %1", "，寄存器 %1"))
                         .arg(address);
    }
    QString what;
    switch (error) {
    case LinkError::None:
        break;
    case LinkError::TimedOut:
        what = tr2(zh, "no answer within %1 ms", "%1 毫秒内无应答").arg(timeoutMs);
        break;
    case LinkError::WrongLength:
        what = tr2(zh, "answer of %1 bytes where %2 were expected", "应答 %1 字节，应为 %2 字节").arg(received).arg(expected);
        break;
    case LinkError::BadCrc:
        what = tr2(zh, "answer with a bad CRC (noise on the line?)", "应答校验码（CRC）错误（线路干扰？）");
        break;
    case LinkError::Exception:
        what = tr2(zh, "the controller refused the request: exception %1 (%2)", "控制器拒绝请求：异常码 %1（%2）")
                   .arg(exceptionCode).arg(exceptionName(exceptionCode, zh));
        break;
    case LinkError::WrongStation:
        what = tr2(zh, "answer from station %1", "应答来自站号 %1").arg(answered);
        break;
    case LinkError::WrongFunction:
        what = tr2(zh, "answer to function %1", "应答功能码为 %1").arg(answered);
        break;
    case LinkError::WrongEcho:
        what = tr2(zh, "the write echo does not repeat the register and value", "写入回应与所写地址和数值不符");
        break;
    case LinkError::LineNoise:
        what = tr2(zh, "the line never fell silent (noise on the line?)", "线路一直不静默（线路干扰？）");
        break;
    case LinkError::PortLost:
        if (detail.isEmpty())
            what = tr2(zh, "the port went away (adapter unplugged?)", "通讯口已断开（适配器被拔出？）");
        else
            what = tr2(zh, "the connection dropped", "网络连接已断开") + bracketed(zh, detail);
        break;
    case LinkError::PortBusy:
        what = tr2(zh, "in use by another program", "被其他程序占用");
        break;
    case LinkError::PermissionDenied:
        what = tr2(zh,
                   "permission denied: add the user to the dialout group (sudo usermod -aG dialout $USER), then log in again",
                   "没有权限：请把用户加入 dialout 组（sudo usermod -aG dialout $USER），然后重新登录");
        break;
    case LinkError::NotOpen:
        what = tr2(zh, "not open", "未打开");
        break;
    case LinkError::SendFailed:
        what = tr2(zh, "the request could not be sent", "请求发送失败");
        break;
    case LinkError::BadRequest:
        what = tr2(zh, "value out of range, nothing sent", "数值超出范围，未发送");
        break;
    case LinkError::OpenFailed:
        what = tr2(zh, "cannot open", "无法打开");
        if (!detail.isEmpty())
            what += bracketed(zh, detail);
        break;
    case LinkError::ConnectFailed:
        what = tr2(zh, "cannot connect", "无法连接") + bracketed(zh, detail);
        break;
    }
    return where + (zh ? QStringLiteral("：") : QStringLiteral(": ")) + what;
}

} // namespace krv
