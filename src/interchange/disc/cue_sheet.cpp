/*
 * Turns the text of a cue sheet into its files and tracks, then works out the byte at which the
 * first data track begins in its file. The parser walks the text once, and line order carries the
 * meaning: a TRACK belongs to the latest FILE and an INDEX to the latest TRACK. The second step
 * takes the finished sheet and converts frame counts to bytes with the sector size of each track
 * that the frames belong to. Both steps stop at the first problem and report it in an error
 * string.
 */
#include "interchange/disc/cue_sheet.h"

#include "base/text_case.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <iterator>
#include <optional>
#include <utility>

namespace kiv {

namespace {

constexpr std::uint64_t kFramesPerSecond = 75;
constexpr std::uint64_t kSecondsPerMinute = 60;

struct TrackMode {
    std::string_view name;
    std::size_t sectorSize;
    bool data;
};

// The lookup compares these names exactly with the upper-cased word of a TRACK line, so a new
// entry must be in capitals. A mode missing here makes the whole sheet an error, and a wrong
// sector size shifts the offset of a later data track in the same file.
constexpr std::array<TrackMode, 7> kModes = {{
    {"AUDIO", 2352, false},
    {"MODE1/2048", 2048, true},
    {"MODE1/2352", 2352, true},
    {"MODE2/2352", 2352, true},
    {"MODE2/2336", 2336, true},
    {"CDI/2352", 2352, true},
    {"MODE2/2048", 2048, true},
}};

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    // Lines are split at the line feed alone, so a sheet with CR LF endings leaves a carriage
    // return at the end of each line.
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) {
        text.remove_suffix(1);
    }
    return text;
}

// The first word of `text`, removed from it.
std::string_view takeWord(std::string_view& text) {
    text = trimmed(text);
    const std::size_t end = text.find_first_of(" \t");
    const std::string_view word = text.substr(0, end);
    // The end is clamped because remove_prefix must not be given more than the size. Blank text
    // yields an empty word, so a blank line matches no keyword.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end);
    return word;
}

std::optional<unsigned> number(std::string_view text) {
    unsigned value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end check refuses trailing characters such as "12a", and from_chars itself reports
    // overflow and takes no sign for an unsigned value. Leading zeros are fine: "01" is 1.
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) {
        return std::nullopt;
    }
    return value;
}

// mm:ss:ff as frames.
std::optional<std::uint64_t> timeInFrames(std::string_view text) {
    const std::size_t first = text.find(':');
    const std::size_t second = first == std::string_view::npos ? first : text.find(':', first + 1);
    if (second == std::string_view::npos) {
        return std::nullopt;
    }
    const auto minutes = number(text.substr(0, first));
    const auto seconds = number(text.substr(first + 1, second - first - 1));
    // A third colon would end up in this part, where number() refuses it.
    const auto frames = number(text.substr(second + 1));
    if (!minutes || !seconds || !frames || *seconds >= kSecondsPerMinute || *frames >= kFramesPerSecond) {
        return std::nullopt;
    }
    // For example, 00:02:10 is (0 * 60 + 2) * 75 + 10 = 160 frames. Minutes have no upper limit
    // here, so they are widened to 64 bits before multiplying.
    return (std::uint64_t{*minutes} * kSecondsPerMinute + *seconds) * kFramesPerSecond + *frames;
}

// The file name of a FILE line: quoted, or everything before the last word (the file's type).
std::optional<std::string> fileName(std::string_view rest) {
    rest = trimmed(rest);
    if (rest.starts_with('"')) {
        const std::size_t close = rest.find('"', 1);
        if (close == std::string_view::npos) {
            return std::nullopt;
        }
        // Whatever follows the closing quote, such as the file's type, is ignored.
        return std::string(rest.substr(1, close - 1));
    }
    // A bare name may hold spaces: my game.bin BINARY gives "my game.bin". With a single word
    // there is no telling name from type, so the line is refused.
    const std::size_t last = rest.find_last_of(" \t");
    if (last == std::string_view::npos) {
        return std::nullopt;
    }
    return std::string(trimmed(rest.substr(0, last)));
}

std::string lineError(std::size_t line, std::string_view what) {
    return "line " + std::to_string(line) + ": " + std::string(what);
}

} // namespace

CueParse parseCueSheet(std::string_view text) {
    CueParse result;
    CueSheet& sheet = result.sheet;
    // A UTF-8 byte order mark would otherwise stick to the first keyword and keep that line from
    // being recognised.
    if (text.starts_with("\xEF\xBB\xBF")) {
        text.remove_prefix(3);
    }
    std::size_t lineNumber = 0;
    while (!text.empty()) {
        ++lineNumber;
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        const std::string keyword = toUpper(takeWord(line));
        if (keyword == "FILE") {
            std::optional<std::string> name = fileName(line);
            if (!name || name->empty()) {
                result.error = lineError(lineNumber, "a FILE line without a file name");
                return result;
            }
            sheet.files.push_back(std::move(*name));
        } else if (keyword == "TRACK") {
            // The track's file index is files.size() - 1, which would wrap round with no file
            // listed.
            if (sheet.files.empty()) {
                result.error = lineError(lineNumber, "a TRACK before any FILE");
                return result;
            }
            if (sheet.tracks.size() == kCueTrackLimit) {
                result.error = lineError(lineNumber, "more than 99 tracks");
                return result;
            }
            CueTrack track;
            // Each takeWord shortens the line, so the number must be taken before the mode.
            const auto trackNumber = number(takeWord(line));
            const std::string mode = toUpper(takeWord(line));
            if (!trackNumber || *trackNumber == 0 || *trackNumber > kCueTrackLimit) {
                result.error = lineError(lineNumber, "a TRACK without a track number from 1 to 99");
                return result;
            }
            const auto known =
                std::find_if(kModes.begin(), kModes.end(), [&](const TrackMode& m) { return m.name == mode; });
            if (known == kModes.end()) {
                result.error = lineError(lineNumber, "track mode \"" + mode + "\" is not one of a CD's");
                return result;
            }
            track.number = *trackNumber;
            track.mode = mode;
            track.sectorSize = known->sectorSize;
            track.data = known->data;
            track.file = sheet.files.size() - 1;
            sheet.tracks.push_back(std::move(track));
        } else if (keyword == "INDEX") {
            if (sheet.tracks.empty()) {
                result.error = lineError(lineNumber, "an INDEX before any TRACK");
                return result;
            }
            const auto index = number(takeWord(line));
            const auto frames = timeInFrames(takeWord(line));
            if (!index || !frames) {
                result.error = lineError(lineNumber, "an INDEX without a number and a time mm:ss:ff");
                return result;
            }
            CueTrack& track = sheet.tracks.back();
            // The first INDEX line of a track sets firstIndex whatever its number, and INDEX 01
            // sets index01 separately. With INDEX 00 at 00:04:00 and INDEX 01 at 00:06:00 they
            // become 300 and 450; with INDEX 01 alone both are the same.
            if (!track.hasIndex) {
                track.firstIndex = *frames;
                track.hasIndex = true;
            }
            if (*index == 1) {
                track.index01 = *frames;
                track.hasIndex01 = true;
            }
        }
        // REM, PREGAP, POSTGAP, FLAGS, TITLE and the other lines say nothing of where the data is.
    }
    if (sheet.tracks.empty()) {
        result.error = "no TRACK line";
    }
    return result;
}

CueDataStart firstDataTrack(const CueSheet& sheet) {
    CueDataStart start;
    const auto data = std::find_if(sheet.tracks.begin(), sheet.tracks.end(), [](const CueTrack& t) { return t.data; });
    if (data == sheet.tracks.end()) {
        start.error = "no data track (every track is audio)";
        return start;
    }
    if (!data->hasIndex01) {
        start.error = "track " + std::to_string(data->number) + " has no INDEX 01";
        return start;
    }
    // The tracks before it in the same file take their own sector size each, up to the next track's start.
    // Frames before the file's first track are taken to be of that track's size.
    std::uint64_t offset = 0;
    // Parsed tracks come in the order of their files, so those sharing the data track's file stand
    // together right before it. The next track is therefore in that file too, and at the latest is
    // the data track itself.
    for (auto track = sheet.tracks.begin(); track != data; ++track) {
        const auto next = std::next(track);
        if (track->file != data->file) {
            continue;
        }
        // The first track in the file also accounts for the frames ahead of its first index.
        if (track == sheet.tracks.begin() || std::prev(track)->file != data->file) {
            offset += track->firstIndex * track->sectorSize;
        }
        // The values are unsigned, so the subtraction below would wrap to a huge offset if the
        // starts ran backwards.
        if (next->firstIndex < track->firstIndex) {
            start.error =
                "track " + std::to_string(next->number) + " starts before track " + std::to_string(track->number);
            return start;
        }
        offset += (next->firstIndex - track->firstIndex) * track->sectorSize;
    }
    // When the data track opens its file, the loop has added nothing, so the frames ahead of its
    // first index are counted here.
    if (data == sheet.tracks.begin() || std::prev(data)->file != data->file) {
        offset += data->firstIndex * data->sectorSize;
    }
    if (data->index01 < data->firstIndex) {
        start.error = "track " + std::to_string(data->number) + " has an INDEX 01 before its INDEX 00";
        return start;
    }
    // For example, an AUDIO track from frame 0 followed by a MODE1/2048 track with INDEX 00 at 300
    // and INDEX 01 at 450 gives 300 * 2352 + 150 * 2048 = 1012800.
    offset += (data->index01 - data->firstIndex) * data->sectorSize;
    // This points into the caller's sheet, so it holds only while that sheet lives and its tracks
    // are not changed.
    start.track = &*data;
    start.offset = offset;
    return start;
}

} // namespace kiv
