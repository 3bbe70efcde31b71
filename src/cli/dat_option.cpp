/*
 * Supplies the record of --dat and turns its argument into a table, keeping an absent option apart
 * from an unreadable file.
 */
#include "cli/dat_option.h"

namespace kiv::cli {

OptionRecord datOption(std::string help) {
    return {"--dat", "", "DAT", std::move(help), ValueKind::File};
}

std::optional<DatTable> readDatOption(const Streams& io, const ParsedArguments& args, bool& given) {
    const std::optional<std::string> dat = args.value("--dat");
    given = dat.has_value();
    if (!dat) {
        return DatTable();
    }
    DatRead parsed = readDatFile(realFileSystem(), pathFromUtf8(*dat));
    if (!parsed.ok()) {
        fail(io, "cannot read the DAT " + *dat + ": " + parsed.error);
        return std::nullopt;
    }
    // A member of a local is not moved implicitly, so without std::move the table would be copied.
    return std::move(parsed.table);
}

} // namespace kiv::cli
