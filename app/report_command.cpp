#include "app/report_command.h"

#include <algorithm>
#include <array>
#include <exception>
#include <optional>
#include <stdexcept>

#include "app/report_json.h"
#include "app/version.h"
#include "inventory/control_characters.h"
#include "inventory/failure.h"
#include "inventory/inventory_summary.h"
#include "inventory/utf8.h"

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

// The options that take no value, each with its other spelling.
struct Flag {
    std::string_view name;
    std::string_view alias;
    bool Options::*set;
};

constexpr std::array<Flag, 3> kFlags{{
    {"--help", "-h", &Options::help},
    {"--version", "", &Options::version},
    {"--json", "", &Options::json},
}};

// The directory of --root DIR or --root=DIR at args[i], moving i past it.
std::string rootDirectory(std::span<const std::string> args, std::size_t& i) {
    std::string root;
    if (args[i] == "--root") {
        if (i + 1 == args.size()) throw Misuse("--root needs a directory");
        root = args[++i];
    } else {
        root = args[i].substr(std::string_view("--root=").size());
    }
    if (root.empty()) throw Misuse("--root needs a directory");
    return root;
}

// The options of the command line; throws Misuse when it is wrong. "--" ends the options; an
// option given twice is wrong, whichever it is.
Options parseOptions(std::span<const std::string> args, const ReportSources& sources) {
    Options options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--") {
            if (i + 1 < args.size()) throw Misuse("unexpected argument '" + args[i + 1] + "'");
            break;
        }
        if (sources.capturedTree && (arg == "--root" || arg.starts_with("--root="))) {
            if (options.root) throw Misuse("--root given twice");
            options.root = rootDirectory(args, i);
            continue;
        }
        auto flag = std::find_if(kFlags.begin(), kFlags.end(), [&](const Flag& f) {
            return arg == f.name || (!f.alias.empty() && arg == f.alias);
        });
        if (flag != kFlags.end()) {
            if (options.*flag->set) throw Misuse(std::string(flag->name) + " given twice");
            options.*flag->set = true;
        } else if (arg.starts_with("-") && arg != "-") {
            throw Misuse("unknown option '" + arg + "'");
        } else {
            throw Misuse("unexpected argument '" + arg + "'");
        }
    }
    return options;
}

// A message as it goes to the terminal: each byte that is not part of UTF-8 as a \xNN escape, so
// that a path in another encoding is shown, not sent raw; then cleaned as a value shown is
// (displayText), so that nothing in it steers the terminal.
std::string terminalText(std::string_view message) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string escaped;
    while (!message.empty()) {
        if (std::size_t length = firstCharacter(message).length) {
            escaped.append(message.substr(0, length));
            message.remove_prefix(length);
            continue;
        }
        auto byte = static_cast<unsigned char>(message.front());
        escaped += "\\x";
        escaped += kHex[byte >> 4];
        escaped += kHex[byte & 0xF];
        message.remove_prefix(1);
    }
    return displayText(escaped);
}

// Writes what was asked for of the machine's facts, and on err what the address left out.
void writeFacts(const Options& options, const ReportSources& sources, std::string_view host,
                std::ostream& out, std::ostream& err) {
    auto source = options.root ? sources.capturedTree(*options.root) : sources.thisMachine();
    InventorySummary summary = summarizeInventory(*source, host);
    if (!summary.lookupNotice.empty()) err << kProgram << ": " << summary.lookupNotice << "\n";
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
        err << kProgram << ": " << terminalText(misuse.what()) << "\n";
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
            writeFacts(options, sources, host, out, err);
        }
        out.flush();
        if (!out) throw Failure("Could not write to standard output");
        return kReportSucceeded;
    } catch (const std::exception& failure) {
        return reportFailure(failure, err);
    }
}

int reportFailure(const std::exception& failure, std::ostream& err) {
    err << kProgram << ": " << terminalText(failure.what()) << "\n";
    return kReportFailed;
}

}  // namespace quarvel
