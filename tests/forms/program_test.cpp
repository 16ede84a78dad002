#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "forms/program.h"
#include "forms/window.h"
#include "inventory/failure.h"
#include "tests/forms/recording_toolkit.h"

namespace quarvel::testing {
namespace {

constexpr ControlLayout kControls[] = {
    {.name = "Label1", .bounds = {0, 0, 1500, 255}},
    {.name = "Timer1", .kind = ControlKind::Timer, .intervalMs = 10},
};
constexpr WindowLayout kLayout{.name = "Counting", .keyPreview = true, .controls = kControls};

// A window that counts the handlers run on it; a click runs what the test gives it.
class CountingWindow final : public Window {
public:
    CountingWindow(Program& program, int& handled, std::function<void(Program&)> onClick)
        : Window(program, kLayout), handled_(handled), onClick_(std::move(onClick)) {}
    void click(std::string_view) override {
        ++handled_;
        onClick_(program());
    }
    void tick(std::string_view) override { ++handled_; }
    void keyPress(char32_t) override { ++handled_; }

private:
    int& handled_;
    std::function<void(Program&)> onClick_;
};

// Every event a toolkit can deliver to the window.
struct Event {
    const char* name;
    std::function<void(RecordingToolkit&)> deliver;
};

const Event kEvents[] = {
    {"click", [](RecordingToolkit& t) { t.click("Counting", "Label1"); }},
    {"tick", [](RecordingToolkit& t) { t.tick("Counting", "Timer1"); }},
    {"key", [](RecordingToolkit& t) { t.pressKey("Counting", U'x'); }},
    {"closeBox", [](RecordingToolkit& t) { t.closeBox("Counting"); }},
};

// However the program ends, no handler runs after it, even for events a toolkit still delivers
// (from a message box's loop, or from its own loop before it returns).
class NothingRunsAfterTheEnd : public ::testing::TestWithParam<Event> {
protected:
    void start(std::function<void(Program&)> onClick) {
        program.run([&] {
            program.show(program.load(
                std::make_unique<CountingWindow>(program, handled, std::move(onClick))));
        });
    }
    void expectNothingRuns() {
        const auto logged = toolkit.log.size();
        GetParam().deliver(toolkit);
        EXPECT_EQ(handled, 1);
        EXPECT_EQ(toolkit.log.size(), logged);  // the close box unloads nothing either
        EXPECT_TRUE(toolkit.loaded("Counting"));
    }

    RecordingToolkit toolkit;
    Program program{toolkit};
    int handled = 0;
};

TEST_P(NothingRunsAfterTheEnd, EndedByAHandler) {
    start([](Program& p) { p.end(); });
    toolkit.click("Counting", "Label1");
    ASSERT_TRUE(toolkit.ended());
    expectNothingRuns();
    EXPECT_EQ(toolkit.status(), 0);
}

TEST_P(NothingRunsAfterTheEnd, EndedByAFailureWhileItsMessageIsUpAndAfter) {
    start([](Program&) { throw Failure("the disk is on fire"); });
    toolkit.whileMessageBoxShown = [this] { expectNothingRuns(); };
    toolkit.click("Counting", "Label1");
    ASSERT_TRUE(toolkit.ended());
    EXPECT_EQ(toolkit.messageBoxes.size(), 1u);
    toolkit.whileMessageBoxShown = nullptr;
    expectNothingRuns();
    EXPECT_EQ(toolkit.status(), 1);
}

INSTANTIATE_TEST_SUITE_P(EachEvent, NothingRunsAfterTheEnd, ::testing::ValuesIn(kEvents),
                         [](const auto& event) { return std::string(event.param.name); });

}  // namespace
}  // namespace quarvel::testing
