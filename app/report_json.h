#pragma once

#include <string>

#include "inventory/inventory_summary.h"

namespace quarvel {

// The version of the JSON's schema (app/report_json.schema.json). It changes when a field is
// removed or renamed, or changes its type or meaning; a new field leaves it as it is.
inline constexpr int kReportJsonSchemaVersion = 1;

// The facts of a finished scan as one JSON object, for scripts and support tools, ending in a line
// feed. Every field is always text or null, or always a whole number (at least 0) or null: null
// where the machine did not give the fact. Texts are those of the report; the identity facts also
// as read, before the placeholder rule. Bytes that are not UTF-8 come out as U+FFFD.
std::string reportJson(const InventorySummary& summary);

}  // namespace quarvel
