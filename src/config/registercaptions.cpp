/*
 * Names a register for listings: English and out-of-range registers take the map's caption;
 * Chinese curve points join the translated sender label, the axis and the point number; other
 * Chinese registers translate their definition's register key, or its caption key when that is
 * empty.
 */
#include "config/registercaptions.h"
#include "config/parameterdefs.h"
#include "config/registermap.h"
#include "presentation/captions.h"

namespace krv {

QString registerCaption(int k, Language lang)
{
    const RegisterInfo &info = registerInfo(k);
    if (lang == Language::English || info.k < 0)
        return info.caption;
    if (info.encoding == Encoding::CurveX || info.encoding == Encoding::CurveY) {
        static const char *const senders[] = {"Label2(5)", "Label2(10)", "Label2(6)", "Label2(13)"};
        const QString sender = caption(QString::fromLatin1(senders[int(info.curveInput)]), lang).trimmed();
        // Point 3 of an X register becomes "<sender> X3".
        return QStringLiteral("%1 %2%3").arg(sender, info.encoding == Encoding::CurveX ? QStringLiteral("X") : QStringLiteral("Y"))
            .arg(info.curvePoint);
    }
    if (const ParameterDef *def = registerParameter(k))
        return captionFromKey(def->registerKey.isEmpty() ? def->captionKey : def->registerKey, lang);
    return info.caption;
}

} // namespace krv
