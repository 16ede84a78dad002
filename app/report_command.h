#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <ostream>
#include <span>
#include <string>
#include <string_view>

#include "inventory/management_source.h"

namespace quarvel {

inline constexpr int kReportSucceeded = 0;
inline constexpr int kReportFailed = 1;
inline constexpr int kReportMisused = 2;

// Where quarvel-report reads the facts. Each throws Failure when it cannot open its source.
struct ReportSources {
    // This machine's management source.
    std::function<std::unique_ptr<ManagementSource>()> thisMachine;
    // The source of a captured tree under a root directory (--root DIR); empty where the platform
    // reads no captured trees.
    std::function<std::unique_ptr<ManagementSource>(const std::string& root)> capturedTree;
    // Whether the sources list the machine's sockets for --json (readSocketFacts): Windows'
    // service does not.
    bool listSockets = false;
};

// quarvel-report: scans the machine as the window does and writes the report, exactly as the
// clipboard receives it, then the lookup address on the retailer's host and "\r\n"; with --json
// the same facts as one JSON object. args are the command-line arguments after the program name.
// Returns the exit status: 0 done, 1 a failure (one line on err naming it), 2 a wrong command line
// (the usage on err).
int runReportCommand(std::span<const std::string> args, const ReportSources& sources,
                     std::string_view host, std::ostream& out, std::ostream& err);

// Writes the failure as quarvel-report reports it, one line on err, and returns the exit status 1.
int reportFailure(const std::exception& failure, std::ostream& err);

}  // namespace quarvel
