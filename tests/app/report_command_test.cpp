/*
 * Drives runReportCommand end to end through run, which hands it a ReportSources whose openers
 * record each requested root in CommandRun::opened and return a scripted typical machine,
 * optionally altered by a callback. Each test then checks the exit status, both captured streams
 * and which roots were opened. A good run exits 0 with the report, help or version on standard
 * output. A bad command line exits 2 with a message and the usage on standard error. A failure
 * while reading the machine exits 1 with a single error line.
 */
#include "app/report_command.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/report_json.h"
#include "inventory/failure.h"
#include "inventory/inventory_summary.h"
#include "tests/inventory/typical_machine.h"
#ifdef QUARVEL_CHECKS_REPORT_SCHEMA
#include "tests/app/report_schema.h"
#endif

namespace quarvel {
namespace {

// Everything one call of runReportCommand leaves behind, so a test can check its streams and what
// it read together.
struct CommandRun {
    int status;
    std::string out;
    std::string err;
    std::vector<std::optional<std::string>> opened;  // the roots the platform was asked for
};

// With readsCapturedTrees false, capturedTree stays unset, so --root is then an unknown option.
// adjust lets a test script a failing query before the command reads the source.
CommandRun run(std::vector<std::string> args, bool readsCapturedTrees = true,
               const std::function<void(testing::ScriptedManagementSource&)>& adjust = {}) {
    CommandRun result;
    // Both openers go through this lambda, so opened lists roots in the order the command asked
    // for them. The root "missing" is recorded first and then throws the Failure a nonexistent
    // directory would.
    auto open = [&](const std::optional<std::string>& root) -> std::unique_ptr<ManagementSource> {
        result.opened.push_back(root);
        if (root == "missing") throw Failure("--root missing: does not exist");
        auto source =
            std::make_unique<testing::ScriptedManagementSource>(testing::typicalMachine());
        if (adjust) adjust(*source);
        return source;
    };
    // The live opener always passes std::nullopt, so nullopt in opened means the machine was read
    // without --root.
    ReportSources sources{[&] { return open(std::nullopt); }, {}};
    if (readsCapturedTrees) sources.capturedTree = open;
    std::ostringstream out, err;
    // "shop.test" is the host the lookup address is built on, as the expected URL in the first
    // test shows.
    result.status = runReportCommand(args, sources, "shop.test", out, err);
    result.out = out.str();
    result.err = err.str();
    return result;
}

// The expected output for no arguments is the clipboard report followed directly by the lookup
// address and a CRLF. It is built from a fresh typical machine, so the test does not hard-code the
// report text.
std::string typicalOutput() {
    auto source = testing::typicalMachine();
    InventorySummary summary = summarizeInventory(source, "shop.test");
    return summary.report + summary.lookupUrl + "\r\n";
}

TEST(ReportCommand, PrintsTheClipboardReportThenTheAddress) {
    CommandRun r = run({});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, typicalOutput());
    EXPECT_TRUE(r.out.ends_with(
        "Slots: DIMM0,DIMM2,\r\nhttp://shop.test/mc/quarvel.asp?manufacturer=Acme&mdlname=X100"
        "&bName=X100-MB&maxmemory=4 GB&totalslots=4  (Currently Memory in 2 Slots)"
        "&memoryspeeds=667 MHz,667 MHz,&memorysize=512 MB,512 MB,&processorspeed=800"
        "&site=Brackenholme\r\n"));
    EXPECT_EQ(r.err, "");
    // A single nullopt means the live machine was read once and no captured tree was asked for.
    EXPECT_EQ(r.opened, (std::vector<std::optional<std::string>>{std::nullopt}));
}

TEST(ReportCommand, RootChoosesTheCapturedTree) {
    for (const auto& args : {std::vector<std::string>{"--root", "/captured"},
                             std::vector<std::string>{"--root=/captured"},
                             std::vector<std::string>{"--root=/captured", "--"}}) {
        CommandRun r = run(args);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.opened, (std::vector<std::optional<std::string>>{"/captured"}));
    }
    // The first "--" is taken as the value of --root and the second ends the options, so the
    // directory named "--" is opened.
    CommandRun dashes = run({"--root", "--", "--"});
    EXPECT_EQ(dashes.status, 0) << "the directory named --, then the end of the options";
    EXPECT_EQ(dashes.opened, (std::vector<std::optional<std::string>>{"--"}));
}

TEST(ReportCommand, HelpExplainsOnStandardOutput) {
    // Help takes precedence over --json and --version on the same line. Help and version both
    // return before any source is opened.
    for (const auto& args : {std::vector<std::string>{"--help"}, std::vector<std::string>{"-h"},
                             std::vector<std::string>{"--json", "-h", "--version"}}) {
        CommandRun r = run(args);
        EXPECT_EQ(r.status, 0);
        EXPECT_TRUE(r.out.starts_with("Usage: quarvel-report [--json] [--root DIR]\n")) << r.out;
        EXPECT_NE(r.out.find("--root DIR"), std::string::npos);
        EXPECT_NE(r.out.find("-h, --help"), std::string::npos);
        EXPECT_EQ(r.err, "");
        EXPECT_TRUE(r.opened.empty()) << "nothing is read for the help";
    }

    // Without captured trees, the usage leaves out --root, matching its rejection as an unknown
    // option.
    CommandRun windows = run({"--help"}, false);
    EXPECT_TRUE(windows.out.starts_with("Usage: quarvel-report [--json]\n")) << windows.out;
    EXPECT_EQ(windows.out.find("--root"), std::string::npos);
}

TEST(ReportCommand, VersionIsTheProjectVersion) {
    CommandRun r = run({"--version"});
    EXPECT_EQ(r.status, 0);
    // QUARVEL_PROJECT_VERSION must be a string literal so the compiler can join it with its
    // neighbours.
    EXPECT_EQ(r.out, "quarvel-report " QUARVEL_PROJECT_VERSION "\n");
    EXPECT_EQ(r.err, "");
    EXPECT_TRUE(r.opened.empty());
}

TEST(ReportCommand, JsonPrintsTheSameScanAsJson) {
    auto source = testing::typicalMachine();
    const std::string expected = reportJson(summarizeInventory(source, "shop.test"));
    CommandRun r = run({"--json"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, expected);
    EXPECT_EQ(r.err, "");
#ifdef QUARVEL_CHECKS_REPORT_SCHEMA
    testing::expectHoldsToReportSchema(r.out);
#endif

    // The position of --json does not matter. The captured tree gives the same document as the
    // live machine because both openers return the typical machine.
    CommandRun captured = run({"--root", "/captured", "--json"});
    EXPECT_EQ(captured.out, expected);
    EXPECT_EQ(captured.opened, (std::vector<std::optional<std::string>>{"/captured"}));
}

TEST(ReportCommand, WrongCommandLineShowsTheUsageAndExitsWith2) {
    struct Case {
        std::vector<std::string> args;
        bool readsCapturedTrees;
        std::string firstLine;
    };
    // Every bad line fails before any source is opened. An empty directory counts as a missing
    // one. --help and -h are one option for the "given twice" check. "--" ends the options, yet
    // the command still takes no positional argument. A control character in an echoed argument
    // becomes a space. Bytes that are not UTF-8 are shown as a backslash, x and two hex digits,
    // while valid UTF-8 stays as it is.
    const std::vector<Case> cases{
        {{"--verbose"}, true, "quarvel-report: unknown option '--verbose'"},
        {{"-x"}, true, "quarvel-report: unknown option '-x'"},
        {{"/some/dir"}, true, "quarvel-report: unexpected argument '/some/dir'"},
        {{"--root", "/a", "extra"}, true, "quarvel-report: unexpected argument 'extra'"},
        {{"--root"}, true, "quarvel-report: --root needs a directory"},
        {{"--json", "--root"}, true, "quarvel-report: --root needs a directory"},
        {{"--root", "/a", "--root", "/b"}, true, "quarvel-report: --root given twice"},
        {{"--root=/a", "--root=/a"}, true, "quarvel-report: --root given twice"},
        {{"--bad\x1b[2J"}, true, "quarvel-report: unknown option '--bad [2J'"},
        {{"--root", "/captured"}, false, "quarvel-report: unknown option '--root'"},
        {{"--root", ""}, true, "quarvel-report: --root needs a directory"},
        {{"--root="}, true, "quarvel-report: --root needs a directory"},
        {{"--json", "--json"}, true, "quarvel-report: --json given twice"},
        {{"--help", "-h"}, true, "quarvel-report: --help given twice"},
        {{"--version", "--version"}, true, "quarvel-report: --version given twice"},
        {{"--", "--json"}, true, "quarvel-report: unexpected argument '--json'"},
        {{"--json", "--", "/a"}, true, "quarvel-report: unexpected argument '/a'"},
        {{"/caf\xE9\xFF\xC3\xA9"},
         true,
         "quarvel-report: unexpected argument '/caf\\xE9\\xFF\xC3\xA9'"},
        {{"--r\xC3"}, true, "quarvel-report: unknown option '--r\\xC3'"},
    };
    for (const Case& c : cases) {
        CommandRun r = run(c.args, c.readsCapturedTrees);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        // Only the first line is fixed; the usage after it is checked just by its start.
        EXPECT_TRUE(r.err.starts_with(c.firstLine + "\nUsage: quarvel-report")) << r.err;
        EXPECT_TRUE(r.opened.empty());
    }
}

TEST(ReportCommand, FailureIsOneLineOnStandardErrorAndExitsWith1) {
    // The opener throws for "missing", and its message is printed after the program-name prefix.
    CommandRun missing = run({"--root", "missing"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.out, "");
    EXPECT_EQ(missing.err, "quarvel-report: --root missing: does not exist\n");

    CommandRun foreign = run({}, true, [](testing::ScriptedManagementSource& source) {
        source.failQuery("Win32_Processor", "--root /m\xE9moire\xC3\xA9: does not exist");
    });
    EXPECT_EQ(foreign.err, "quarvel-report: --root /m\\xE9moire\xC3\xA9: does not exist\n")
        << "bytes that are not UTF-8 are shown escaped, UTF-8 as it is";

    // The query on the processor class fails partway through the scan. Standard output staying
    // empty shows nothing is printed until the whole scan has succeeded.
    CommandRun failing = run({}, true, [](testing::ScriptedManagementSource& source) {
        source.failQuery("Win32_Processor", "Query failed:\r\n\"Win32_Processor\"");
    });
    EXPECT_EQ(failing.status, 1);
    EXPECT_EQ(failing.out, "") << "nothing half-written";
    // The CR and the LF in the message each became a space, so "failed:" is followed by two spaces
    // and the error keeps to one line.
    EXPECT_EQ(failing.err, "quarvel-report: Query failed:  \"Win32_Processor\"\n");
}

}  // namespace
}  // namespace quarvel
