// The lookup address carries values a machine gives, whatever their bytes and however many
// modules it has. The input is the values, separated by zero bytes (maker, model, board, maximum
// memory, slot summary, processor speed, one module's speed, one module's size), and its first byte
// four times over is the number of modules. Whatever they are, the address stays within what the
// retailer's server and the Windows browser take, as a browser sends it; every "%" starts a whole
// escape; the two lists carry the same first modules, each entry whole; a notice says so when
// modules were left out; and the maker is sent whole, or cut to a start of it that ends in no
// White_Space, with a notice.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "inventory/control_characters.h"
#include "inventory/lookup_url.h"
#include "inventory/sys_inventory.h"

namespace {

bool isHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
}

// The bytes of an address as a browser sends it: each byte it escapes itself counts three.
std::size_t sentLength(std::string_view text) {
    std::size_t length = 0;
    for (char c : text) {
        length += std::string_view(" \"'<>`{}|\\^").find(c) == std::string_view::npos ? 1 : 3;
    }
    return length;
}

// The value of a key of a query that starts with "&".
std::string_view valueOf(std::string_view query, std::string_view key) {
    const std::string marker = "&" + std::string(key) + "=";
    std::size_t at = query.find(marker);
    if (at == std::string_view::npos) std::abort();
    at += marker.size();
    return query.substr(at, query.find('&', at) - at);
}

int hexValue(char c) {
    return c <= '9' ? c - '0' : c - 'A' + 10;
}

// A value of the address as the server reads it: each escape as its byte.
std::string decoded(std::string_view value) {
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '%' && i + 2 < value.size()) {
            out += static_cast<char>(hexValue(value[i + 1]) * 16 + hexValue(value[i + 2]));
            i += 2;
        } else {
            out += value[i];
        }
    }
    return out;
}

// How many times text repeats entry, end to end; aborts unless it does.
std::size_t repeats(std::string_view text, std::string_view entry) {
    std::size_t count = 0;
    while (!text.empty()) {
        if (entry.empty() || !text.starts_with(entry)) std::abort();
        text.remove_prefix(entry.size());
        ++count;
    }
    return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::size_t modules = std::size_t{data[0]} * 4;
    std::vector<std::string> values(8);
    std::size_t field = 0;
    for (std::size_t i = 1; i < size; ++i) {
        if (data[i] == 0 && field + 1 < values.size()) {
            ++field;
        } else {
            values[field] += static_cast<char>(data[i]);
        }
    }
    // Values as the scan leaves them: module entries hold no separator of their own.
    for (std::string* entry : {&values[6], &values[7]}) {
        for (char& c : *entry) c = c == ',' ? '.' : c;
    }
    quarvel::SysInventory record;
    record.sysManufacturer = values[0];
    record.sysModel = values[1];
    record.boardProduct = values[2];
    record.cpuClock = values[5];
    for (std::size_t i = 0; i < modules; ++i) {
        record.speedList += values[6] + " MHz,";
        record.capacityList += values[7] + " MB,";
    }
    const quarvel::LookupUrl url = buildLookupUrl(record, "shop.test", values[3], values[4]);

    const std::string_view address = url.address;
    const std::string_view query = address.substr(address.find('?') + 1);
    if (sentLength(query) > quarvel::kLookupQueryLimit) std::abort();
    if (sentLength(address) > quarvel::kLookupAddressLimit) std::abort();
    for (std::size_t i = 0; i < query.size(); ++i) {
        if (query[i] == '%' &&
            (i + 2 >= query.size() || !isHex(query[i + 1]) || !isHex(query[i + 2]))) {
            std::abort();
        }
    }
    // One module's entries as the address encodes them, to count the whole entries it carries.
    quarvel::SysInventory one;
    one.speedList = values[6] + " MHz,";
    one.capacityList = values[7] + " MB,";
    const std::string single = buildLookupUrl(one, "", "", "").address;
    const std::string oneModule = "&" + single.substr(single.find('?') + 1);
    const std::string withKeys = "&" + std::string(query);
    const std::size_t speedsSent =
        repeats(valueOf(withKeys, "memoryspeeds"), valueOf(oneModule, "memoryspeeds"));
    const std::size_t sizesSent =
        repeats(valueOf(withKeys, "memorysize"), valueOf(oneModule, "memorysize"));
    if (speedsSent != sizesSent || speedsSent > modules) std::abort();
    if (speedsSent < modules && url.notice.empty()) std::abort();
    const std::string maker = decoded(valueOf(withKeys, "manufacturer"));
    if (maker != values[0]) {
        if (url.notice.empty() || !values[0].starts_with(maker)) std::abort();
        const std::string_view kept = quarvel::trimmedWhiteSpace(maker);
        if (kept.empty() ? !maker.empty()
                         : kept.data() + kept.size() != maker.data() + maker.size()) {
            std::abort();
        }
    }
    return 0;
}
