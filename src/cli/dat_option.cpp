#include "cli/dat_option.h"

namespace kiv::cli {

std::optional<DatTable> readDatOption(const Streams& io, const ParsedArguments& args, bool& given) {
    const std::optional<std::string> dat = args.value("--dat");
    given = dat.has_value();
    if (!dat) {
        return DatTable();
    }
    const std::filesystem::path path = pathFromUtf8(*dat);
    FileSystem& fs = realFileSystem();
    const std::optional<std::uintmax_t> size = fs.regularFileSize(path);
    if (!size || *size == 0) {
        cannotOpen(io, path);
        return std::nullopt;
    }
    if (*size > kDatSizeLimit) {
        fail(io, "cannot read the DAT " + *dat + ": " + std::to_string(*size) + " bytes, more than a DAT of " +
                     std::to_string(kDatSizeLimit >> 20) + " MiB");
        return std::nullopt;
    }
    const ReadResult read = fs.readWholeFile(path);
    if (!read.ok) {
        fail(io, "cannot read the DAT " + *dat + ": " + read.error);
        return std::nullopt;
    }
    DatRead parsed = readDat(read.data);
    if (!parsed.ok()) {
        fail(io, "cannot read the DAT " + *dat + ": " + parsed.error);
        return std::nullopt;
    }
    return std::move(parsed.table);
}

} // namespace kiv::cli
