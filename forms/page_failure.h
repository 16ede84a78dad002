#pragma once

#include <string_view>

namespace quarvel {

// What the page area says, in the program's own words, when the retailer's page could not be
// loaded (no connection, the server answered with an error): the window's facts, the copy button
// and the chat label still work.
inline constexpr std::string_view kPageFailureTitle = "The memory page could not be loaded";
inline constexpr std::string_view kPageFailureText =
    "Quarvel could not load the retailer's compatible-memory page. Check the connection to the "
    "Internet and start Quarvel again. The facts in this window are still here: Copy puts them on the "
    "clipboard, and the chat link opens the retailer's live chat.";

}  // namespace quarvel
