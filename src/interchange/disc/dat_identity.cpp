/*
 * Finds the DAT entry that a game's name stands for and gives its serial and standard name. A
 * match on the whole name wins; failing that, the title before the first bracket must match
 * together with a region. The same splitting is applied to the game's name and to the DAT's, so
 * both are compared on equal terms. Among several fits the first in the DAT's order is chosen, and
 * those with another serial are listed beside it.
 */
#include "interchange/disc/dat_identity.h"

#include "base/cp1252.h"
#include "base/text_case.h"

#include <algorithm>

namespace kiv {

namespace {

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && text.front() == ' ') {
        text.remove_prefix(1);
    }
    while (!text.empty() && text.back() == ' ') {
        text.remove_suffix(1);
    }
    return text;
}

bool sharesRegion(const std::vector<std::string>& regions, std::string_view region) {
    return std::any_of(regions.begin(), regions.end(), [&](const std::string& r) { return equalsNoCase(r, region); });
}

std::string described(const DatDisc& disc) {
    return disc.serials.front() + " (" + disc.name + ")";
}

} // namespace

std::string_view titleOf(std::string_view name) {
    // Without a bracket find gives npos and the whole name is the title. The result is a view into
    // the argument, which must outlive it.
    return trimmed(name.substr(0, name.find(" (")));
}

std::vector<std::string> regionsOf(std::string_view name) {
    std::vector<std::string> regions;
    const std::size_t open = name.find(" (");
    const std::size_t close = open == std::string_view::npos ? open : name.find(')', open);
    if (close == std::string_view::npos) {
        return regions;
    }
    // Only the first bracket is read: "Game (USA, Europe) (Disc 1)" gives USA and Europe. The 2
    // skips the space and the bracket.
    std::string_view list = name.substr(open + 2, close - open - 2);
    while (!list.empty()) {
        const std::size_t comma = list.find(',');
        const std::string_view region = trimmed(list.substr(0, comma));
        if (!region.empty()) {
            regions.emplace_back(region);
        }
        list.remove_prefix(comma == std::string_view::npos ? list.size() : comma + 1);
    }
    return regions;
}

std::optional<DatIdentity> identityFromDat(const DatTable& dat, std::string_view gameName) {
    const std::string name = toUtf8(gameName);
    std::vector<const DatDisc*> named;
    std::vector<const DatDisc*> titled;
    const std::string_view title = titleOf(name);
    for (const DatDisc& disc : dat.discs()) {
        // The code below takes serials.front() of each fit, so a disc without serials must not get
        // into either list.
        if (disc.serials.empty()) {
            continue;
        }
        if (equalsNoCase(disc.name, name)) {
            named.push_back(&disc);
        } else if (equalsNoCase(titleOf(disc.name), title)) {
            titled.push_back(&disc);
        }
    }
    std::vector<const DatDisc*> fits = named;
    if (fits.empty()) {
        // Regions are tried in the order the name lists them, and the first with a fit ends the
        // search. A name without a bracket has no regions, so only a whole-name match can identify
        // it.
        for (const std::string& region : regionsOf(name)) {
            for (const DatDisc* disc : titled) {
                if (sharesRegion(regionsOf(disc->name), region) || equalsNoCase(disc->region, region)) {
                    fits.push_back(disc);
                }
            }
            if (!fits.empty()) {
                break;
            }
        }
    }
    if (fits.empty()) {
        return std::nullopt;
    }
    DatIdentity identity{fits.front()->serials.front(), fits.front()->name, {}};
    for (std::size_t i = 1; i < fits.size(); ++i) {
        if (fits[i]->serials.front() != identity.id) {
            identity.others.push_back(described(*fits[i]));
        }
    }
    return identity;
}

} // namespace kiv
