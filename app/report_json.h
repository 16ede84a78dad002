#pragma once

#include <optional>
#include <string>

#include "app/socket_facts.h"
#include "inventory/inventory_summary.h"

namespace quarvel {

// The version of the JSON's schema (app/report_json.schema.json). It changes when a field is
// removed or renamed, or changes its type or meaning; a new field leaves it as it is.
inline constexpr int kReportJsonSchemaVersion = 2;

// The facts of a finished scan as one JSON object, for scripts and support tools, ending in a line
// feed. Every field is always text or null, always a whole number (0 to 2^64 - 1, exact) or null,
// or always true or false: null where the machine did not give the fact. Texts are trimmed, and
// null where they say nothing (a placeholder such as "To be filled by O.E.M."); the identity facts
// also as read. Bytes that are not UTF-8 come out as U+FFFD. The sockets are null where the
// machine's service does not list them.
std::string reportJson(const InventorySummary& summary,
                       const std::optional<SocketFacts>& sockets = std::nullopt);

}  // namespace quarvel
