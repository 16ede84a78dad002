/*
 * Builds the moniker that addresses the local machine's management namespace.
 */
#include "inventory/management_source.h"

namespace quarvel {

std::string localMoniker() {
    return std::string("winmgmts:") + "{impersonationLevel=impersonate}!\\\\" + "." +
           "\\root\\cimv2";
}

}  // namespace quarvel
