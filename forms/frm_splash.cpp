/*
 * Runs the scan from the splash's first timer tick. That tick loads the main window, calls
 * getQuarvel, and on Success unloads the splash, shows the main window and then says what the
 * lookup address left out.
 */
#include "forms/frm_splash.h"

#include <memory>

#include "forms/frm_splash_layout.h"
#include "forms/program.h"

namespace quarvel {

FrmSplash::FrmSplash(Program& program, Form1Settings settings)
    : Window(program, frmSplashLayout()), settings_(std::move(settings)) {}

void FrmSplash::tick(std::string_view /*timer*/) {
    // The flag is set before the scan, so every later tick returns at once, even if this scan
    // fails.
    if (scanStarted_) return;
    scanStarted_ = true;
    if (!form1_) {
        form1_ =
            &static_cast<Form1&>(program().load(std::make_unique<Form1>(program(), settings_)));
    }
    if (form1_->getQuarvel() == PropertyValue("Success")) {
        program().unload(*this);
        program().show(*form1_);
        form1_->tellWhatTheAddressLeftOut();
    }
}

// Any key unloads the splash.
void FrmSplash::keyPress(char32_t /*key*/) {
    program().unload(*this);
}

}  // namespace quarvel
