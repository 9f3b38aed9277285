// The configuration-file parser: any text is either refused or loads; a loaded file saves
// to a well-formed file, and loading that file and saving again gives the same file.
#include "fuzzinput.h"

#include "config/configfile.h"
#include "config/krvfile.h"
#include "config/parametermodel.h"
#include "config/registermap.h"

#include <QCoreApplication>

using namespace krv;

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::Input in(data, size);
    const uint8_t mode = in.byte();
    const int version = (mode & 1) ? 19 : 20;
    const Language lang = (mode & 2) ? Language::Chinese : Language::English;
    const QByteArray text = in.rest();

    // Fields beside the 190 (the loader reads each of those itself).
    for (const int k : {-2, -1, krvfile::FieldCount, krvfile::FieldCount + 1})
        (void)krvfile::field(text, k);

    ParameterModel first(lang);
    const configfile::LoadResult loaded = configfile::loadText(text, first, version);
    if (loaded.status != configfile::LoadStatus::Loaded)
        return 0;
    KRV_FUZZ_CHECK(loaded.image.size() == 385);
    KRV_FUZZ_CHECK(loaded.fields == configfile::fieldCount(version));

    const configfile::SaveResult saved = configfile::saveFields(first);
    if (saved.status != configfile::SaveStatus::Saved)
        return 0; // a value without a five-digit form is refused, never written
    KRV_FUZZ_CHECK(saved.line.size() == krvfile::TagLength + krvfile::FieldWidth * krvfile::FieldCount);
    KRV_FUZZ_CHECK(saved.line.startsWith(krvfile::Tag));

    // load -> save -> load -> save: the second file equals the first.
    ParameterModel second(lang);
    const configfile::LoadResult again = configfile::loadText(saved.line + "\r\n", second, version);
    KRV_FUZZ_CHECK(again.status == configfile::LoadStatus::Loaded);
    const configfile::SaveResult savedAgain = configfile::saveFields(second);
    KRV_FUZZ_CHECK(savedAgain.status == configfile::SaveStatus::Saved);
    KRV_FUZZ_CHECK(savedAgain.line == saved.line);
    return 0;
}
