/*
 * Collects the JSON output of each test into one global gtest environment, and checks them all at
 * once when the environment tears down after the tests. At that point it writes each output to a
 * numbered file in a temporary folder, runs the Python validator once over every file, and reads
 * back its combined output. Each validator line is tied to its file by the file's full path, so a
 * broken output is reported under the test that produced it. check() creates the environment on
 * first use and registers it with gtest.
 */
#include "tests/app/report_schema.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace quarvel::testing {
namespace {

struct Output {
    std::string test;
    std::string json;
};

// Checks the outputs the program's tests made, all in one run of the validator.
class ReportSchemaCheck : public ::testing::Environment {
public:
    void add(Output output) { outputs_.push_back(std::move(output)); }

    void TearDown() override {
        // With nothing collected, no folder is made and the validator never runs.
        if (outputs_.empty()) return;
        // mkdtemp fills in the X's in place, so the pattern must be a writable array; the folder's
        // name is then read from it.
        char pattern[] = "/tmp/quarvel-report-json-XXXXXX";
        if (!mkdtemp(pattern)) {
            ADD_FAILURE() << "cannot make a temporary folder";
            return;
        }
        const std::filesystem::path folder = pattern;
        std::string command = "'" QUARVEL_PYTHON "' '" QUARVEL_REPORT_JSON_VALIDATOR
                              "' '" QUARVEL_REPORT_JSON_SCHEMA "'";
        for (std::size_t i = 0; i < outputs_.size(); ++i) {
            const std::filesystem::path file = folder / (std::to_string(i) + ".json");
            // Output i goes to "i.json", so index i leads back from a file to outputs_[i].
            std::ofstream(file, std::ios::binary) << outputs_[i].json;
            command += " '" + file.string() + "'";
        }
        std::string said;
        int status = -1;
        // 2>&1 sends the validator's errors into said as well; status stays -1 if popen fails.
        if (FILE* pipe = popen((command + " 2>&1").c_str(), "r")) {
            char buffer[4096];
            while (std::size_t got = fread(buffer, 1, sizeof buffer, pipe))
                said.append(buffer, got);
            status = pclose(pipe);
        }
        std::filesystem::remove_all(folder);
        for (std::size_t i = 0; i < outputs_.size(); ++i) {
            const std::string name = (folder / (std::to_string(i) + ".json")).string() + ": ";
            std::string errors;
            // The prefix includes the folder, so "/…/1.json: " cannot match inside "/…/11.json: ".
            for (std::size_t at = said.find(name); at != std::string::npos;
                 at = said.find(name, at + 1)) {
                // If the line has no newline, find gives npos and substr takes the rest of the
                // text.
                errors += said.substr(at + name.size(), said.find('\n', at) - at - name.size());
                errors += "\n";
            }
            if (!errors.empty()) {
                ADD_FAILURE() << "The JSON of " << outputs_[i].test << " breaks the schema:\n"
                              << errors << outputs_[i].json;
            }
        }
        // A nonzero status whose output names no file is a failure of the validator itself, not a
        // schema break already reported above.
        if (status != 0 && said.find(folder.string()) == std::string::npos) {
            ADD_FAILURE() << "The validator failed: " << command << "\n" << said;
        }
    }

private:
    std::vector<Output> outputs_;
};

ReportSchemaCheck& check() {
    // Made once and handed to gtest, which deletes it; the registration is what makes TearDown
    // run.
    static ReportSchemaCheck* const environment = [] {
        auto* made = new ReportSchemaCheck;
        ::testing::AddGlobalTestEnvironment(made);  // which owns it
        return made;
    }();
    return *environment;
}

}  // namespace

void expectHoldsToReportSchema(const std::string& json) {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    // Outside any test the name is left empty.
    check().add({test ? std::string(test->test_suite_name()) + "." + test->name() : "", json});
}

}  // namespace quarvel::testing
