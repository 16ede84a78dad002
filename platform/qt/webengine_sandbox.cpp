/*
 * Decides from the effective user and two environment variables whether Qt WebEngine would refuse
 * to start, and turns that case into a Failure that tells the user what to do.
 */
#include "platform/qt/webengine_sandbox.h"

#include <unistd.h>

#include <cstdlib>
#include <sstream>
#include <string>

#include "inventory/failure.h"

namespace quarvel::qt {
namespace {

// Whether a Chromium switch is --no-sandbox: one or two dashes, and any value after "=".
bool isNoSandbox(std::string_view word) {
    // "--no-sandbox=1" and "-no-sandbox" both reduce to "no-sandbox"; a word without a leading
    // dash never matches.
    if (word.starts_with("--")) {
        word.remove_prefix(2);
    } else if (word.starts_with("-")) {
        word.remove_prefix(1);
    } else {
        return false;
    }
    return word.substr(0, word.find('=')) == "no-sandbox";
}

}  // namespace

bool webEngineRefusesToRun(unsigned effectiveUser, const char* disableSandbox,
                           const char* chromiumFlags) {
    // Any user but root runs; a set QTWEBENGINE_DISABLE_SANDBOX also lets root run, whatever its
    // value.
    if (effectiveUser != 0 || disableSandbox) return false;
    std::istringstream flags(chromiumFlags ? chromiumFlags : "");
    // The flags split on whitespace; one matching word anywhere is enough.
    for (std::string word; flags >> word;) {
        if (isNoSandbox(word)) return false;
    }
    return true;
}

// Reads the process's real effective user and environment at the time of the call.
void requireWebEngineCanRun() {
    if (!webEngineRefusesToRun(geteuid(), std::getenv("QTWEBENGINE_DISABLE_SANDBOX"),
                               std::getenv("QTWEBENGINE_CHROMIUM_FLAGS"))) {
        return;
    }
    throw Failure(
        "Quarvel cannot show the retailer's page while it runs as root: the web view's sandbox "
        "does not run as root.\n"
        "\n"
        "Run Quarvel as an ordinary user. Or, as root, start it with QTWEBENGINE_DISABLE_SANDBOX=1 "
        "in its environment, knowing that this turns the web view's sandbox off.");
}

}  // namespace quarvel::qt
