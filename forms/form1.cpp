/*
 * Drives the main window. getQuarvel scans the management source into record_, fills the three
 * module lists one row per module, and fills the value labels in three rounds. It then reads the
 * memory labels back to build the report, the lookup notice and the browser's address. sysReport_
 * feeds the copy command and lookupNotice_ feeds tellWhatTheAddressLeftOut, so both are only
 * meaningful after getQuarvel has run. Clicks go to copy, chat or list linking by control name.
 */
#include "forms/form1.h"

#include <array>
#include <chrono>
#include <thread>
#include <vector>

#include "forms/form1_layout.h"
#include "forms/program.h"
#include "inventory/failure.h"
#include "inventory/inventory_summary.h"

namespace quarvel {
namespace {

// The value labels are filled in three rounds: the memory amounts, the record's fields, then the
// slot summary.
constexpr int kFillRounds = 3;

// Gives the round a row is filled in: 1 for a record field, 2 for the slot summary, 0 for the
// other memory texts. So Label35 (installed RAM) is 0, Label21 (manufacturer) is 1 and Label37 is
// 2.
int fillRound(const ShownValue& shows) {
    if (shows.field) return 1;
    return shows.memoryText == &MemoryTexts::slotSummary ? 2 : 0;
}

// Reads through whichever member pointer is set. Each ShownValue constructor sets one pointer and
// leaves the other null.
std::string shownText(const ShownValue& shows, const SysInventory& record,
                      const MemoryTexts& memory) {
    return shows.field ? valueText(record.*shows.field) : memory.*shows.memoryText;
}

// A click on one module list moves the other two to the same row, in this order.
struct ListLink {
    std::string_view clicked;
    std::array<std::string_view, 2> followers;
};

// Each list names the other two as followers, so clicking any of the three moves both of the
// others.
constexpr std::array<ListLink, 3> kListLinks{{
    {"memoryLst", {"slotsLst", "speedLst"}},
    {"slotsLst", {"memoryLst", "speedLst"}},
    {"speedLst", {"memoryLst", "slotsLst"}},
}};

// Another program may hold the clipboard for a moment; try a few times before giving up.
constexpr int kClipboardAttempts = 10;
// With 10 attempts and a pause after each of the first 9, copying gives up after about 450 ms of
// waiting.
constexpr std::chrono::milliseconds kClipboardPause{50};

}  // namespace

Form1::Form1(Program& program, Form1Settings settings)
    : Window(program, form1Layout()), settings_(std::move(settings)) {}

// Empties every value label and the module count, so the window shows nothing until getQuarvel
// fills it.
void Form1::load() {
    for (const ValueRow& row : kValueRows) setCaption(row.valueLabel, "");
    record_.moduleCount = 0;
}

PropertyValue Form1::getQuarvel() {
    std::vector<MemoryModule> modules = scanCleanInventory(settings_.source, record_);
    // Clearing first keeps a second scan from appending to the first scan's rows. Each module adds
    // one row to all three lists, so row n means the same module in every list, which linkLists
    // relies on.
    for (std::string_view list : {"slotsLst", "memoryLst", "speedLst"}) clearList(list);
    for (const MemoryModule& module : modules) {
        addListRow("slotsLst", module.slot);
        addListRow("memoryLst", module.size);
        addListRow("speedLst", module.speed);
    }
    const MemoryTexts memory = memoryTexts(record_);
    // Rounds run 0, 1, 2, so the slot summary label is set last. Within a round, rows keep
    // kValueRows order.
    for (int round = 0; round < kFillRounds; ++round) {
        for (const ValueRow& row : kValueRows) {
            if (fillRound(row.shows) == round)
                setCaption(row.valueLabel, shownText(row.shows, record_, memory));
        }
    }
    // The report and the address say what the labels show.
    MemoryTexts shown;
    // Only memory-text rows are read back. Members of shown that no row points at stay
    // default-constructed.
    for (const ValueRow& row : kValueRows) {
        if (row.shows.memoryText) shown.*row.shows.memoryText = caption(row.valueLabel);
    }
    InventoryOutputs outputs = describeInventory(record_, settings_.retailerHost, shown);
    sysReport_ = std::move(outputs.report);
    lookupNotice_ = std::move(outputs.lookupNotice);
    navigate("WB", outputs.lookupUrl);
    // FrmSplash compares the result with this exact value before handing over to this window.
    return PropertyValue("Success");
}

void Form1::tellWhatTheAddressLeftOut() {
    if (lookupNotice_.empty()) return;
    // Adds a full stop and capitalises a leading ASCII lowercase letter, so "x left out" becomes
    // "X left out.".
    std::string message = lookupNotice_ + ".";
    if (message[0] >= 'a' && message[0] <= 'z')
        message[0] = static_cast<char>(message[0] - 'a' + 'A');
    toolkit().messageBox(kApplicationTitle, message);
}

void Form1::click(std::string_view control) {
    if (control == "clipboardCmd") return copyReport();
    if (control == "Image1" || control == "Label39") return openChat();
    // Any name that is neither the copy command nor a chat control lands here. linkLists ignores
    // names that are not one of the three lists.
    linkLists(control);
}

void Form1::linkLists(std::string_view clicked) {
    for (const ListLink& link : kListLinks) {
        if (link.clicked != clicked) continue;
        int row = listIndex(clicked);
        for (std::string_view follower : link.followers) setListIndex(follower, row);
    }
}

void Form1::copyReport() {
    // attempt counts from 1. Only Failure is retried; any other exception leaves copyReport at
    // once.
    for (int attempt = 1;; ++attempt) {
        try {
            toolkit().putClipboardText(sysReport_);
            return;
        } catch (const Failure& failure) {
            if (attempt < kClipboardAttempts) {
                std::this_thread::sleep_for(kClipboardPause);
                continue;
            }
            toolkit().messageBox(
                kApplicationTitle,
                std::string("The report could not be copied to the clipboard: ") + failure.what());
            return;
        }
    }
}

void Form1::openChat() {
    try {
        // A Failure from starting the browser ends in the same message that the toolkit's
        // browserFailed event shows.
        startBrowser("http://" + settings_.retailerHost +
                     "/support/UserPreChat.aspx?ref=CustomerScanWindow");
    } catch (const Failure&) {
        browserFailed();
    }
}

void Form1::browserFailed() {
    toolkit().messageBox(kApplicationTitle, "Browser Not found!!!");
}

}  // namespace quarvel
