#include "inventory/lookup_url.h"

#include <algorithm>
#include <string>
#include <vector>

#include "inventory/control_characters.h"
#include "inventory/grapheme_cut.h"

namespace quarvel {
namespace {

// The text with each byte for which encode holds written as "%" and its two upper-case hex digits.
std::string percentEncoded(std::string_view text, bool (*encode)(unsigned char byte)) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (char c : text) {
        auto byte = static_cast<unsigned char>(c);
        if (encode(byte)) {
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 0xF];
        } else {
            out += c;
        }
    }
    return out;
}

// Percent-encodes the bytes that would change the address's structure or are not plain ASCII;
// everything else, spaces included, stays as it is for the retailer's server.
std::string queryValue(std::string_view text) {
    return percentEncoded(text, [](unsigned char byte) {
        return byte == '%' || byte == '&' || byte == '#' || byte == '+' || byte < 0x20 ||
               byte >= 0x7F;
    });
}

// The bytes an address cannot hold, which a browser escapes itself before sending it.
bool escapedByBrowsers(unsigned char byte) {
    static constexpr std::string_view kNotInAddresses = " \"'<>\\^`{|}";
    return byte < 0x20 || byte >= 0x7F ||
           kNotInAddresses.find(static_cast<char>(byte)) != std::string_view::npos;
}

// The bytes of an encoded text as a browser sends it: each byte it escapes takes three.
std::size_t sentLength(std::string_view encoded) {
    return encoded.size() +
           2 * static_cast<std::size_t>(std::count_if(encoded.begin(), encoded.end(), [](char c) {
               return escapedByBrowsers(static_cast<unsigned char>(c));
           }));
}

// The bytes one character of a value takes in the address as a browser sends it.
std::size_t sentCharacterLength(std::string_view character) {
    return sentLength(queryValue(character));
}

// The encoded text, cut to its first whole characters as shown (grapheme clusters) that take at
// most limit bytes as sent, without the White_Space a cut would leave at its end (what starts it
// stays, as in a value that is not cut).
std::string encodedWithin(std::string_view text, std::size_t limit, bool& cut) {
    const std::size_t kept = graphemeCut(text, limit, sentCharacterLength);
    if (kept == text.size()) return queryValue(text);
    cut = true;
    const std::string_view trimmed = trimmedWhiteSpace(text.substr(0, kept));
    const auto end = trimmed.empty() ? 0 : trimmed.data() + trimmed.size() - text.data();
    return queryValue(text.substr(0, static_cast<std::size_t>(end)));
}

// The entries of a module list, each with the separator that ends it: each entry ends at the
// first occurrence of its unit and separator.
std::vector<std::string_view> entriesOf(std::string_view list, std::string_view end) {
    std::vector<std::string_view> entries;
    while (!list.empty()) {
        const std::size_t at = list.find(end);
        const std::size_t length = at == std::string_view::npos ? list.size() : at + end.size();
        entries.push_back(list.substr(0, length));
        list.remove_prefix(length);
    }
    return entries;
}

// The model the retailer looks up: the board's product when the system model is a placeholder.
const PropertyValue& lookupModel(const SysInventory& record) {
    const std::string* model = record.sysModel.text();
    return model && *model == "Not Available" ? record.boardProduct : record.sysModel;
}

}  // namespace

std::string browserAddress(std::string_view address) {
    return percentEncoded(address, escapedByBrowsers);
}

LookupUrl buildLookupUrl(const SysInventory& record, std::string_view host,
                         std::string_view maximumRam, std::string_view slots) {
    bool valueCut = false;
    auto value = [&](std::string_view text) {
        return encodedWithin(text, kLookupValueLimit, valueCut);
    };
    const std::string manufacturer = value(valueText(record.sysManufacturer));
    const std::string model = value(valueText(lookupModel(record)));
    const std::string board = value(valueText(record.boardProduct));
    const std::string maximum = value(maximumRam);
    const std::string totalSlots = value(slots);
    const std::string clock = value(valueText(record.cpuClock));
    auto assemble = [&](std::string_view speeds, std::string_view sizes) {
        return "manufacturer=" + manufacturer + "&mdlname=" + model + "&bName=" + board +
               "&maxmemory=" + maximum + "&totalslots=" + totalSlots +
               "&memoryspeeds=" + std::string(speeds) + "&memorysize=" + std::string(sizes) +
               "&processorspeed=" + clock + "&site=Brackenholme";
    };
    const std::string start = "http://" + std::string(host) + "/mc/quarvel.asp?";

    // The lists take what room the rest leaves, a module's speed and size at a time.
    const std::size_t most = std::min(
        kLookupQueryLimit, kLookupAddressLimit - std::min(kLookupAddressLimit, sentLength(start)));
    const std::size_t rest = sentLength(assemble("", ""));
    const std::size_t room = most - std::min(most, rest);
    const std::vector<std::string_view> speeds = entriesOf(record.speedList, " MHz,");
    const std::vector<std::string_view> sizes = entriesOf(record.capacityList, " MB,");
    const std::size_t modules = std::max(speeds.size(), sizes.size());
    std::string speedsSent, sizesSent;
    std::size_t used = 0, sent = 0;
    for (; sent < modules; ++sent) {
        std::string speed = sent < speeds.size() ? queryValue(speeds[sent]) : "";
        std::string size = sent < sizes.size() ? queryValue(sizes[sent]) : "";
        used += sentLength(speed) + sentLength(size);
        if (used > room) break;
        speedsSent += speed;
        sizesSent += size;
    }

    LookupUrl url{start + assemble(speedsSent, sizesSent), {}};
    const std::string limit = std::to_string(kLookupQueryLimit);
    if (sent < modules) {
        url.notice = "the retailer's page takes addresses of up to " + limit +
                     " bytes: it is sent the speeds and sizes of the first " +
                     std::to_string(sent) + " of the " + std::to_string(modules) +
                     (record.modulesLeftOut ? " memory modules read"
                                            : " memory modules; the report lists them all");
    }
    if (valueCut) {
        url.notice += std::string(url.notice.empty() ? "" : "; ") +
                      "a value that takes more than " + std::to_string(kLookupValueLimit) +
                      " bytes in the retailer's address is cut there at a whole character";
    }
    return url;
}

}  // namespace quarvel
