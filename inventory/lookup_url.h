#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "inventory/sys_inventory.h"

namespace quarvel {

// The most the address may carry, as a browser sends it (each space and other byte a browser
// escapes counted as its three-byte escape): the retailer's page runs on IIS, whose default request
// filtering refuses a query string over 2048 bytes, and the Windows WebBrowser control navigates to
// no address over 2083 characters.
inline constexpr std::size_t kLookupQueryLimit = 2048;
inline constexpr std::size_t kLookupAddressLimit = 2083;
// The most one value other than the module lists carries, so that all of them fit with room to
// spare: a real one is a few dozen bytes.
inline constexpr std::size_t kLookupValueLimit = 256;

// The address of the retailer's compatible-memory page, and what had to be left out of it to keep
// it within those limits.
struct LookupUrl {
    std::string address;
    // Empty when the address carries everything; else one line, in words for the user, saying
    // what it left out.
    std::string notice;
};

// The address of the retailer's compatible-memory page for this machine. The maximum memory and
// slot texts are passed as the window shows them. When the memory lists would take the address
// past its limits, they carry the speeds and sizes of the first modules that fit, both lists cut
// after the same whole entry; a value past kLookupValueLimit keeps its first whole characters.
LookupUrl buildLookupUrl(const SysInventory& record, std::string_view host,
                         std::string_view maximumRam, std::string_view slots);

// The address as a browser sends it: every byte an address cannot hold (a control byte, a space,
// a quotation mark, a byte outside ASCII, ...) percent-encoded, the rest as it is.
std::string browserAddress(std::string_view address);

}  // namespace quarvel
