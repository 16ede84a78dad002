#pragma once

#include <string>

#include "inventory/inventory_summary.h"

namespace quarvel {

// The facts of a finished scan as one JSON object, for scripts and support tools, ending in a line
// feed. Texts are those of the report; numbers are JSON numbers in bytes and MHz; what the machine
// did not give is null. Bytes that are not UTF-8 come out as U+FFFD.
std::string reportJson(const InventorySummary& summary);

}  // namespace quarvel
