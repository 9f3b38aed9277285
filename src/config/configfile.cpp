/*
 * Converts between the ParameterModel and the one-line .Krv text. Saving walks every register in
 * order and encodes each one that has a control. It stops at the first value that fails or falls
 * outside 0..65535, then formats the values, and saveFile writes the line atomically. Loading
 * reads a small file, checks the tag and parses as many fields as the version allows; only a fully
 * parsed image reaches decodeImage. shownValue turns a register back into the text the editor
 * shows, for listings.
 */
#include "config/configfile.h"
#include "config/controltable.h"
#include "config/krvfile.h"
#include "config/parametermodel.h"
#include "config/registermap.h"

#include <QFileInfo>

namespace krv::configfile {

namespace {

// Encodings whose value comes from a text the user typed: a failure there means the text
// is not a number. Every other encoding fails only on a value without a five-digit form.
bool typedValue(Encoding e)
{
    return e == Encoding::Number || e == Encoding::Poles || e == Encoding::CurveX || e == Encoding::CurveY;
}

constexpr int ModuleTypeRegister = 99;
constexpr int ModuleTypeCopy = 100;

} // namespace

QVector<int> fileRegisters(const ParameterModel &model, SaveResult *result)
{
    SaveResult r;
    QVector<int> regs(cfg::RegisterCount, 0);
    for (int k = 0; k < cfg::RegisterCount; ++k) {
        // This copies the value already set, since register 99 comes before 100 in the loop.
        if (k == ModuleTypeCopy) {
            regs[k] = regs[ModuleTypeRegister];
            continue;
        }
        // Registers without a control are written as 0.
        if (!hasControl(k))
            continue;
        const auto v = model.encodeRegister(k, ParameterModel::CurveSource::File);
        if (!v || *v < 0 || *v > 65535) {
            // Example: a number box holding "abc" gives NotCollected, while a list with no
            // selection gives DoesNotFit. The vector is cleared so callers never get a partial
            // set.
            r.status = typedValue(registerInfo(k).encoding) ? SaveStatus::NotCollected : SaveStatus::DoesNotFit;
            r.k = k;
            regs.clear();
            break;
        }
        regs[k] = *v;
    }
    if (result)
        *result = r;
    return regs;
}

SaveResult saveFields(const ParameterModel &model)
{
    SaveResult r;
    const QVector<int> regs = fileRegisters(model, &r);
    if (r.status != SaveStatus::Saved)
        return r;
    const auto line = krvfile::format(regs);
    if (!line) {
        // format can still refuse the values even though each one is in 0..65535; k then stays -1.
        r.status = SaveStatus::DoesNotFit;
        return r;
    }
    r.line = *line;
    return r;
}

QString withFileSuffix(const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    // A path with no file name part, such as one ending in a separator, is returned unchanged.
    if (name.isEmpty())
        return path;
    if (name.endsWith(QLatin1Char('.')))
        return path + QLatin1String(krvfile::Suffix);
    // A leading dot names a hidden file, not an extension.
    if (name.lastIndexOf(QLatin1Char('.')) > 0)
        return path;
    return path + QLatin1Char('.') + QLatin1String(krvfile::Suffix);
}

SaveResult saveFile(const ParameterModel &model, const QString &path)
{
    SaveResult r = saveFields(model);
    if (r.status != SaveStatus::Saved)
        return r;
    // The old file is replaced only by a complete new one.
    r.file = safefile::saveFileAtomically(path, r.line + "\r\n");
    if (!r.file.ok())
        r.status = SaveStatus::CannotWrite;
    return r;
}

int fieldCount(int version)
{
    return version < cfg::CurveVersion ? cfg::ShortFileFieldCount : cfg::RegisterCount;
}

LoadResult parse(const QByteArray &text, int version)
{
    LoadResult r;
    if (!krvfile::hasValidTag(text)) {
        r.status = LoadStatus::WrongTag;
        return r;
    }
    const int fields = fieldCount(version);
    const auto image = krvfile::toImage(text, fields);
    if (!image) {
        r.status = LoadStatus::BadField;
        // The first field that does not read on its own is reported; if each one reads, k stays
        // -1.
        for (int k = 0; k < fields; ++k) {
            if (!krvfile::field(text, k)) {
                r.k = k;
                break;
            }
        }
        return r;
    }
    r.fields = fields;
    r.image = *image;
    return r;
}

LoadResult loadText(const QByteArray &text, ParameterModel &model, int version)
{
    LoadResult r = parse(text, version);
    if (r.status == LoadStatus::Loaded)
        model.decodeImage(r.image, version, r.fields);
    return r;
}

safefile::Result readFile(const QString &path, QByteArray *text)
{
    return safefile::readSmallFile(path, text);
}

LoadResult loadFile(const QString &path, ParameterModel &model, int version)
{
    QByteArray text;
    const safefile::Result read = readFile(path, &text);
    if (!read.ok()) {
        LoadResult r;
        r.status = LoadStatus::CannotRead;
        r.file = read;
        return r;
    }
    return loadText(text, model, version);
}

QString shownValue(const ParameterModel &model, int k)
{
    const RegisterInfo &info = registerInfo(k);
    auto listText = [&](const QString &name) {
        const int i = model.value(name);
        const QStringList e = model.entries(name);
        // An index outside the entries shows the no-entry text.
        return i >= 0 && i < e.size() ? e.at(i) : noEntryText(model.language());
    };
    auto sliderText = [&](const QString &name) {
        const QString label = model.text(ParameterModel::valueLabelName(name));
        // A slider shows its value label, or the bare number when the label is empty.
        return label.isEmpty() ? QString::number(model.value(name)) : label;
    };
    auto checkText = [&](const QString &name) {
        return checkStateText(model.value(name) != 0, model.language());
    };
    auto optionCaption = [&](const QString &name) {
        const ControlInfo *c = findControl(name);
        return c ? c->caption : name;
    };
    switch (info.encoding) {
    case Encoding::Empty:
        return {};
    case Encoding::Scroll:
        return sliderText(info.control);
    case Encoding::ModuleAddress:
        // The address is shown from the second control's slider.
        return sliderText(info.control2);
    case Encoding::List:
        return listText(info.control);
    case Encoding::Check:
        return checkText(info.control);
    case Encoding::Number:
    case Encoding::Poles:
        return model.text(info.control);
    case Encoding::PowerOnMode: {
        for (const char *o : {"Option1", "Option2", "Option3"}) {
            // The first set option wins; with none set, the no-entry text is returned.
            if (model.value(QLatin1String(o)))
                return optionCaption(QLatin1String(o));
        }
        return noEntryText(model.language());
    }
    case Encoding::CrankCode: {
        QStringList on;
        for (int i = 0; i < 3; ++i) {
            const QString name = QStringLiteral("hide_Check(%1)").arg(i);
            if (model.value(name))
                on << optionCaption(name);
        }
        // The captions of all checked boxes are joined; with none checked the result is empty.
        return on.join(QStringLiteral(" + "));
    }
    case Encoding::InputTypes:
        return listText(info.control) + QStringLiteral(" / ") + listText(info.control2);
    case Encoding::ModuleType:
        // The first control's caption is shown when it is set, otherwise the second's.
        return model.value(info.control) ? optionCaption(info.control) : optionCaption(info.control2);
    case Encoding::TwoBytes:
        return sliderText(info.control) + QStringLiteral(" / ") + sliderText(info.control2);
    case Encoding::FlagAndList:
        return checkText(info.control) + QStringLiteral(" / ") + listText(info.control2);
    case Encoding::CurveX:
    case Encoding::CurveY:
        break;
    }
    // Curve registers reach here and show the encoded number, or an empty string when encoding
    // fails.
    const auto v = model.encodeRegister(k, ParameterModel::CurveSource::File);
    return v ? QString::number(*v) : QString();
}

} // namespace krv::configfile
