#include "app/report_command.h"

#include <exception>
#include <optional>
#include <stdexcept>

#include "app/report_json.h"
#include "app/version.h"
#include "inventory/control_characters.h"
#include "inventory/failure.h"
#include "inventory/inventory_summary.h"

namespace quarvel {
namespace {

constexpr std::string_view kProgram = "quarvel-report";

void writeUsage(std::ostream& s, const ReportSources& sources) {
    s << "Usage: " << kProgram << " [--json]" << (sources.capturedTree ? " [--root DIR]" : "")
      << "\n";
}

void writeHelp(std::ostream& s, const ReportSources& sources) {
    writeUsage(s, sources);
    s << "\n"
         "Reads this machine's system, motherboard, BIOS, processor and memory facts and prints\n"
         "the system information report exactly as the Quarvel window copies it to the clipboard,\n"
         "then the address of the retailer's compatible-memory page for this machine.\n"
         "\n"
         "Options:\n"
         "  --json      print the same facts as one JSON object instead\n";
    if (sources.capturedTree) {
        s << "  --root DIR  read the facts from the tree under DIR (a captured machine) instead\n"
             "              of from this machine\n";
    }
    s << "  -h, --help  show this help and exit\n"
         "  --version   show the program's name and version and exit\n"
         "\n"
         "Exit status: 0 when the report was printed, 1 when the facts could not be read,\n"
         "2 when the command line is wrong.\n";
}

struct Options {
    bool help = false;
    bool version = false;
    bool json = false;
    std::optional<std::string> root;
};

// A wrong command line, and why.
struct Misuse : std::runtime_error {
    using std::runtime_error::runtime_error;
};

void setRoot(Options& options, const std::string& root) {
    if (options.root) throw Misuse("--root given twice");
    options.root = root;
}

// The options of the command line; throws Misuse when it is wrong.
Options parseOptions(std::span<const std::string> args, const ReportSources& sources) {
    Options options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--version") {
            options.version = true;
        } else if (arg == "--json") {
            options.json = true;
        } else if (sources.capturedTree && arg == "--root") {
            if (i + 1 == args.size()) throw Misuse("--root needs a directory");
            setRoot(options, args[++i]);
        } else if (sources.capturedTree && arg.starts_with("--root=")) {
            setRoot(options, arg.substr(7));
        } else if (arg.starts_with("-") && arg != "-") {
            throw Misuse("unknown option '" + arg + "'");
        } else {
            throw Misuse("unexpected argument '" + arg + "'");
        }
    }
    return options;
}

// Writes what was asked for of the machine's facts.
void writeFacts(const Options& options, const ReportSources& sources, std::string_view host,
                std::ostream& out) {
    auto source = options.root ? sources.capturedTree(*options.root) : sources.thisMachine();
    InventorySummary summary = summarizeInventory(*source, host);
    if (options.json) {
        std::optional<SocketFacts> sockets;
        if (sources.listSockets) sockets = readSocketFacts(*source);
        out << reportJson(summary, sockets);
    } else {
        out << summary.report << summary.lookupUrl << "\r\n";
    }
}

}  // namespace

int runReportCommand(std::span<const std::string> args, const ReportSources& sources,
                     std::string_view host, std::ostream& out, std::ostream& err) {
    Options options;
    try {
        options = parseOptions(args, sources);
    } catch (const Misuse& misuse) {
        err << kProgram << ": " << controlsAsSpaces(misuse.what()) << "\n";
        writeUsage(err, sources);
        err << "Try '" << kProgram << " --help' for more information.\n";
        return kReportMisused;
    }
    try {
        if (options.help) {
            writeHelp(out, sources);
        } else if (options.version) {
            out << kProgram << " " << kVersion << "\n";
        } else {
            writeFacts(options, sources, host, out);
        }
        out.flush();
        if (!out) throw Failure("Could not write to standard output");
        return kReportSucceeded;
    } catch (const std::exception& failure) {
        return reportFailure(failure, err);
    }
}

int reportFailure(const std::exception& failure, std::ostream& err) {
    err << kProgram << ": " << controlsAsSpaces(failure.what()) << "\n";
    return kReportFailed;
}

}  // namespace quarvel
