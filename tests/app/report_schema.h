#pragma once

#include <string>

namespace quarvel::testing {

// Holds a quarvel-report --json output to the schema in the repository, as python3-jsonschema
// reads it. The outputs of the whole test program are checked in one run of the validator when the
// program ends; each one that breaks the schema fails the program, naming the test that made it.
void expectHoldsToReportSchema(const std::string& json);

}  // namespace quarvel::testing
