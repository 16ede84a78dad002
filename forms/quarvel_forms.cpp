/*
 * Starts the program: a Program on the toolkit whose first handler loads and shows the notice
 * dialog.
 */
#include "forms/quarvel_forms.h"

#include <memory>

#include "forms/dialog.h"
#include "forms/program.h"

namespace quarvel {

void startQuarvel(Program& program, Form1Settings settings) {
    Window& notice = program.load(std::make_unique<Dialog>(program, std::move(settings)));
    program.show(notice);
}

int runQuarvel(Toolkit& toolkit, Form1Settings settings) {
    Program program(toolkit);
    // The settings move into the window; run calls start once.
    return program.run([&] { startQuarvel(program, std::move(settings)); });
}

}  // namespace quarvel
