/*
 * Turns one compressed hunk back into whole CD frames. decodeCdHunk splits the input into a sector
 * stream and a subcode stream, expands each into a buffer of its own and then interleaves the two
 * frame by frame. For LZMA and deflate a short header tells where the sector stream ends; a FLAC
 * hunk has none, so the decoder has to report how much input it used before the subcode can be
 * found. Each decompressor must fill the exact size it is asked for, or the whole hunk fails.
 */
#include "interchange/disc/chd_codecs.h"

#include "interchange/disc/big_endian.h"
#include "interchange/disc/cd_sector_ecc.h"

#include <FLAC/stream_decoder.h>
#include <lzma.h>
#include <zlib.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>

namespace kiv {

namespace {

bool lzmaRaw(std::string_view compressed, std::size_t size, std::string& out) {
    lzma_options_lzma options{};
    // The encoder's dictionary never exceeds what it compresses; a decoder's at least as large is enough.
    std::uint32_t dictionary = LZMA_DICT_SIZE_MIN;
    // For 18,816 bytes (8 sectors) the size goes 4096, 8192, 16384, 32768 and stops there. The cap
    // at 1 << 30 keeps the 32-bit shift from running over to zero, which would never end the loop.
    while (dictionary < size && dictionary < (1u << 30)) {
        dictionary <<= 1;
    }
    options.dict_size = dictionary;
    // A raw stream does not carry these three settings, so they have to be the ones the encoder
    // used; with others the same bits decode to different bytes.
    options.lc = 3;
    options.lp = 0;
    options.pb = 2;
    const lzma_filter filters[] = {{LZMA_FILTER_LZMA1, &options}, {LZMA_VLI_UNKNOWN, nullptr}};
    lzma_stream stream = LZMA_STREAM_INIT;
    if (lzma_raw_decoder(&stream, filters) != LZMA_OK) {
        return false;
    }
    out.assign(size, '\0');
    stream.next_in = reinterpret_cast<const std::uint8_t*>(compressed.data());
    stream.avail_in = compressed.size();
    stream.next_out = reinterpret_cast<std::uint8_t*>(out.data());
    stream.avail_out = out.size();
    // The data has no end marker: it ends when the hunk is full.
    lzma_ret status = LZMA_OK;
    // Input that ends early makes lzma_code report LZMA_BUF_ERROR once it can get no further,
    // which ends the loop with output still to fill.
    while (status == LZMA_OK && stream.avail_out > 0) {
        status = lzma_code(&stream, LZMA_RUN);
    }
    const bool full = stream.avail_out == 0 && (status == LZMA_OK || status == LZMA_STREAM_END);
    lzma_end(&stream);
    return full;
}

// FLAC frames without the stream's header, which the decoder is given made up from what the CHD
// fixes: 44.1 kHz, two channels of 16 bits, blocks of `blockSize` samples.
class FlacHunk {
public:
    FlacHunk(std::string_view frames, std::size_t samples, unsigned blockSize) : frames_(frames), samples_(samples) {
        // The length is passed because the literal holds zero bytes. 0x80 marks STREAMINFO as the
        // last metadata block, and 0x22 is its size: the 34 bytes added below.
        header_ = std::string("fLaC\x80\x00\x00\x22", 8);
        header_ += static_cast<char>(blockSize >> 8);
        header_ += static_cast<char>(blockSize & 0xFF);
        header_ += static_cast<char>(blockSize >> 8);
        header_ += static_cast<char>(blockSize & 0xFF);
        header_.append(6, '\0'); // frame sizes unknown
        // 20 bits of sample rate, 3 of channels - 1, 5 of bits per sample - 1, 36 of total samples (unknown).
        const std::uint64_t packed = std::uint64_t{44100} << 44 | std::uint64_t{1} << 41 | std::uint64_t{15} << 36;
        for (int i = 7; i >= 0; --i) {
            header_ += static_cast<char>((packed >> (8 * i)) & 0xFF);
        }
        header_.append(16, '\0'); // no MD5 signature
    }

    // Runs the decoder until `samples_` samples are written or something fails. An object can
    // decode once: `position_` and `written_` are not set back.
    bool decode(std::string& out) {
        out_ = &out;
        out.assign(samples_ * 4, '\0');
        std::unique_ptr<FLAC__StreamDecoder, void (*)(FLAC__StreamDecoder*)> decoder(FLAC__stream_decoder_new(),
                                                                                     FLAC__stream_decoder_delete);
        if (!decoder || FLAC__stream_decoder_init_stream(decoder.get(), &FlacHunk::read, nullptr, &FlacHunk::tell,
                                                         nullptr, nullptr, &FlacHunk::write, nullptr, &FlacHunk::error,
                                                         this) != FLAC__STREAM_DECODER_INIT_STATUS_OK) {
            return false;
        }
        // Each step takes one metadata block or one frame, so the made-up header is used up first.
        // Stopping at the sample count keeps the decoder from taking the subcode behind the last
        // frame for FLAC data.
        while (!failed_ && written_ < samples_) {
            if (!FLAC__stream_decoder_process_single(decoder.get()) ||
                FLAC__stream_decoder_get_state(decoder.get()) == FLAC__STREAM_DECODER_END_OF_STREAM) {
                break;
            }
        }
        FLAC__uint64 position = 0;
        // libFLAC reads ahead, so `position_` may already lie inside the subcode; the decode
        // position leaves out what is still buffered. It counts from the made-up header of 42
        // bytes: 10,042 means 10,000 bytes of frames used. It has to be asked for before the
        // decoder is finished, which resets it.
        if (FLAC__stream_decoder_get_decode_position(decoder.get(), &position) && position >= header_.size()) {
            consumed_ = static_cast<std::size_t>(position - header_.size());
        }
        FLAC__stream_decoder_finish(decoder.get());
        return !failed_ && written_ == samples_;
    }

    // How many bytes of the frames the decoder used: the subcode follows them.
    std::size_t consumed() const { return consumed_; }

private:
    static FLAC__StreamDecoderReadStatus read(const FLAC__StreamDecoder*, FLAC__byte buffer[], size_t* bytes,
                                              void* client) {
        auto& self = *static_cast<FlacHunk*>(client);
        std::size_t given = 0;
        while (given < *bytes && self.position_ < self.header_.size() + self.frames_.size()) {
            const std::size_t at = self.position_;
            const std::string_view source = at < self.header_.size() ? std::string_view(self.header_).substr(at)
                                                                     : self.frames_.substr(at - self.header_.size());
            const std::size_t count = std::min(*bytes - given, source.size());
            std::memcpy(buffer + given, source.data(), count);
            given += count;
            self.position_ += count;
        }
        *bytes = given;
        return given == 0 ? FLAC__STREAM_DECODER_READ_STATUS_END_OF_STREAM : FLAC__STREAM_DECODER_READ_STATUS_CONTINUE;
    }

    // Samples go out most significant byte first: that is how the CHD writer read the sector bytes.
    static FLAC__StreamDecoderWriteStatus write(const FLAC__StreamDecoder*, const FLAC__Frame* frame,
                                                const FLAC__int32* const channels[], void* client) {
        auto& self = *static_cast<FlacHunk*>(client);
        if (frame->header.channels != 2) {
            self.failed_ = true;
            return FLAC__STREAM_DECODER_WRITE_STATUS_ABORT;
        }
        for (unsigned i = 0; i < frame->header.blocksize && self.written_ < self.samples_; ++i, ++self.written_) {
            char* at = self.out_->data() + self.written_ * 4;
            for (int channel = 0; channel < 2; ++channel) {
                // The cast keeps the low 16 bits in two's complement: -2 becomes FF FE.
                const auto sample = static_cast<std::uint16_t>(channels[channel][i]);
                at[channel * 2] = static_cast<char>(sample >> 8);
                at[channel * 2 + 1] = static_cast<char>(sample & 0xFF);
            }
        }
        return FLAC__STREAM_DECODER_WRITE_STATUS_CONTINUE;
    }

    static FLAC__StreamDecoderTellStatus tell(const FLAC__StreamDecoder*, FLAC__uint64* offset, void* client) {
        *offset = static_cast<FlacHunk*>(client)->position_;
        return FLAC__STREAM_DECODER_TELL_STATUS_OK;
    }

    static void error(const FLAC__StreamDecoder*, FLAC__StreamDecoderErrorStatus, void* client) {
        // Lets a bad frame fail the hunk, where libFLAC on its own would look for the next frame
        // and go on.
        static_cast<FlacHunk*>(client)->failed_ = true;
    }

    std::string header_;
    std::string_view frames_;
    std::size_t samples_;
    std::size_t position_ = 0;
    std::size_t written_ = 0;
    std::size_t consumed_ = 0;
    std::string* out_ = nullptr;
    bool failed_ = false;
};

// The block size the CHD writer gives its FLAC encoder: a quarter of the bytes, halved down to 2048.
unsigned flacBlockSize(std::size_t bytes) {
    // Eight sectors, 18,816 bytes, give 4704, then 2352, then 1176.
    std::size_t size = bytes / 4;
    while (size > 2048) {
        size /= 2;
    }
    return static_cast<unsigned>(size);
}

// `what` must not be empty, or ok() would take the result for a success.
HunkDecode failure(std::string what) {
    return {{}, std::move(what)};
}

} // namespace

bool inflateRaw(std::string_view compressed, std::size_t size, std::string& out) {
    z_stream stream{};
    // Negative window bits tell zlib that no header or check value surrounds the data.
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) {
        return false;
    }
    out.assign(size, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()));
    stream.avail_in = static_cast<uInt>(std::min<std::size_t>(compressed.size(), UINT_MAX));
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(size);
    int status = Z_OK;
    while (status == Z_OK && stream.avail_out > 0) {
        status = inflate(&stream, Z_FINISH);
        if (status == Z_BUF_ERROR && stream.avail_in == 0) {
            break;
        }
    }
    // With Z_FINISH, inflate reports Z_BUF_ERROR when the output is full before it has seen the
    // end of the stream, so that status counts as success here as long as nothing is left to fill.
    const bool full = stream.avail_out == 0 && (status == Z_OK || status == Z_STREAM_END || status == Z_BUF_ERROR);
    inflateEnd(&stream);
    return full;
}

// Any codec other than cdfl and cdlz is decoded as deflate, so the caller has to check the tag
// first.
HunkDecode decodeCdHunk(std::uint32_t codec, std::string_view compressed, std::size_t hunkBytes) {
    const std::size_t frames = hunkBytes / kCdFrameSize;
    if (frames == 0 || hunkBytes % kCdFrameSize != 0) {
        return failure("hunks of " + std::to_string(hunkBytes) + " bytes hold no whole CD frames");
    }
    const std::size_t sectorBytes = frames * kCdSectorData;
    std::string sectors;
    std::string subcode;
    std::string_view eccFlags;
    std::string_view subcodeData;
    if (codec == kCodecCdfl) {
        FlacHunk flac(compressed, sectorBytes / 4, flacBlockSize(sectorBytes));
        if (!flac.decode(sectors)) {
            return failure("a hunk's FLAC data cannot be decoded");
        }
        // substr throws on a start past the end, hence the min. `eccFlags` stays empty for FLAC,
        // so no sector is rebuilt.
        subcodeData = compressed.substr(std::min(flac.consumed(), compressed.size()));
    } else {
        // One flag bit per frame, then the length of the sector stream: 2 bytes for 8 frames
        // (19,584 bytes), 3 from 27 frames (66,096 bytes) on.
        const std::size_t flagBytes = (frames + 7) / 8;
        const std::size_t lengthBytes = hunkBytes < 65536 ? 2 : 3;
        if (compressed.size() < flagBytes + lengthBytes) {
            return failure("a compressed hunk shorter than its header");
        }
        eccFlags = compressed.substr(0, flagBytes);
        const std::uint64_t baseLength = bigEndian(compressed, flagBytes, lengthBytes);
        const std::string_view base = compressed.substr(flagBytes + lengthBytes);
        if (baseLength > base.size()) {
            return failure("a compressed hunk shorter than its sector data");
        }
        const bool done = codec == kCodecCdlz ? lzmaRaw(base.substr(0, baseLength), sectorBytes, sectors)
                                              : inflateRaw(base.substr(0, baseLength), sectorBytes, sectors);
        if (!done) {
            return failure(codec == kCodecCdlz ? "a hunk's LZMA data cannot be decoded"
                                               : "a hunk's deflate data cannot be decoded");
        }
        subcodeData = base.substr(baseLength);
    }
    // The subcode is raw deflate whatever codec the sectors use.
    if (!inflateRaw(subcodeData, frames * kCdSubcode, subcode)) {
        return failure("a hunk's subcode cannot be decoded");
    }
    HunkDecode result;
    result.data.assign(hunkBytes, '\0');
    for (std::size_t frame = 0; frame < frames; ++frame) {
        char* at = result.data.data() + frame * kCdFrameSize;
        std::memcpy(at, sectors.data() + frame * kCdSectorData, kCdSectorData);
        std::memcpy(at + kCdSectorData, subcode.data() + frame * kCdSubcode, kCdSubcode);
        // Flags run from the lowest bit up: frame 10 is bit 2 of byte 1. The sector is completed
        // after the copy because the parity is computed from the header and data in place.
        if (frame / 8 < eccFlags.size() && (static_cast<unsigned char>(eccFlags[frame / 8]) >> (frame % 8)) & 1) {
            completeRawSector(at);
        }
    }
    return result;
}

} // namespace kiv
