#include "platform/win32/wmi_management_source.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <string>
#include <vector>

#include "inventory/failure.h"
#include "inventory/scan.h"
#include "platform/win32/com.h"
#include "platform/win32/utf.h"

// These run against the management service of the machine they run on: Wine's own, under Wine.
namespace quarvel::win32 {
namespace {

std::string failureOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const Failure& failure) {
        return failure.what();
    }
    return "no failure";
}

std::string registryText(const wchar_t* key, const wchar_t* name) {
    wchar_t text[256] = {};
    DWORD size = sizeof text;
    if (RegGetValueW(HKEY_LOCAL_MACHINE, key, name, RRF_RT_REG_SZ, nullptr, text, &size) !=
        ERROR_SUCCESS)
        return {};
    return toUtf8(text);
}

class WmiSource : public ::testing::Test {
protected:
    void SetUp() override { source.connect(localMoniker()); }
    ComInitialisation com;
    WmiManagementSource source;
};

TEST_F(WmiSource, TheScanReadsThisMachine) {
    SysInventory record;
    const std::vector<MemoryModule> modules = scanInventory(source, record);

    // The same facts as the system's other interfaces give them.
    MEMORYSTATUSEX memory{};
    memory.dwLength = sizeof memory;
    ASSERT_TRUE(GlobalMemoryStatusEx(&memory));
    const double gigabytes = static_cast<double>(memory.ullTotalPhys) / (1024.0 * 1024 * 1024);
    EXPECT_NEAR(record.installedGB, gigabytes, 0.005);
    const std::string processor =
        registryText(L"HARDWARE\\DESCRIPTION\\System\\CentralProcessor\\0", L"ProcessorNameString");
    ASSERT_NE(processor, "");
    ASSERT_TRUE(record.cpuName.text());
    EXPECT_EQ(*record.cpuName.text(), processor);

    // Kinds as the service delivers them; names match without regard to case ("manufacturer").
    ASSERT_TRUE(record.sysManufacturer.text());
    ASSERT_TRUE(record.sysModel.text());
    ASSERT_TRUE(record.sysType.text());
    SYSTEM_INFO system{};
    GetNativeSystemInfo(&system);
    const bool x64 = system.wProcessorArchitecture == PROCESSOR_ARCHITECTURE_AMD64;
    std::string type = record.sysType.text()->substr(0, 3);
    type[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(type[0])));
    EXPECT_EQ(type, x64 ? "x64" : "x86");  // "x64-based PC", "X86-based PC"
    ASSERT_TRUE(record.cpuClock.integer());
    EXPECT_GT(*record.cpuClock.integer(), 0);
    EXPECT_TRUE(record.biosManufacturer.text());
    EXPECT_TRUE(record.boardProduct.text());

    ASSERT_GE(record.moduleCount, 1);
    ASSERT_EQ(modules.size(), static_cast<std::size_t>(record.moduleCount));
    for (const MemoryModule& module : modules) {
        EXPECT_NE(module.slot, "");
        EXPECT_NE(module.size, " MB");
    }
}

// A property the service does not have for a class (a service may lack some: Wine's has no memory
// "speed") reads as null on the objects of every class the scan reads, rather than failing the
// scan.
TEST_F(WmiSource, APropertyTheServiceLacksReadsAsNull) {
    int objects = 0;
    for (const char* wmiClass :
         {"Win32_ComputerSystem", "Win32_PhysicalMemoryArray", "Win32_PhysicalMemory",
          "Win32_Processor", "Win32_Bios", "Win32_ComputerSystemProduct", "Win32_Baseboard"}) {
        source.query(std::string("Select * from ") + wmiClass, [&](const ManagementObject& object) {
            EXPECT_TRUE(object.read("NoSuchProperty").isNull()) << wmiClass;
            ++objects;
        });
    }
    EXPECT_GE(objects, 5);  // a system, its product, a processor, a BIOS and a board at least
}

TEST_F(WmiSource, SixtyFourBitAmountsArriveAsTextAndCodesAsNumbers) {
    std::vector<PropertyValue> values;
    source.query("Select * from Win32_PhysicalMemory", [&](const ManagementObject& module) {
        values.push_back(module.read("capacity"));
        values.push_back(module.read("memorytype"));
    });
    ASSERT_GE(values.size(), 2u);
    ASSERT_TRUE(values[0].text());
    EXPECT_EQ(values[0].text()->find_first_not_of("0123456789"), std::string::npos)
        << *values[0].text();
    EXPECT_TRUE(values[1].integer());
}

// The facts a memory shop asks first: each module's type detail, attributes (rank) and configured
// voltage as numbers, each processor's maximum speed as a number and its socket as text; a Windows
// or Wine that lacks one gives null, never a failure.
TEST_F(WmiSource, ModuleDetailsAndProcessorSocketsArriveAsNumbersAndText) {
    SysInventory record;
    scanInventory(source, record);
    ASSERT_FALSE(record.moduleFacts.empty());
    for (const ModuleFacts& module : record.moduleFacts) {
        for (const PropertyValue* v :
             {&module.typeDetail, &module.attributes, &module.configuredVoltage}) {
            EXPECT_TRUE(v->integer() || v->isNull()) << valueText(*v);
        }
        EXPECT_TRUE(module.smbiosFormFactor.isNull()) << "Windows has no such property";
    }
    ASSERT_FALSE(record.processorFacts.empty());
    for (const ProcessorFacts& processor : record.processorFacts) {
        EXPECT_TRUE(processor.maxClockSpeed.integer() || processor.maxClockSpeed.isNull());
        EXPECT_TRUE(processor.socketDesignation.text() || processor.socketDesignation.isNull());
    }
}

// The call and its code, then a description: the system's own, or where it has none (Wine) the
// code's documented name.
void expectFailure(const std::string& message, const std::string& callAndCode) {
    EXPECT_EQ(message.substr(0, callAndCode.size()), callAndCode) << message;
    const std::string description = message.substr(std::min(callAndCode.size(), message.size()));
    EXPECT_NE(description, "");
    EXPECT_NE(description, "no description available");
}

TEST(WmiFailures, NameTheCallTheCodeAndItsMeaning) {
    ComInitialisation com;
    WmiManagementSource source;
    const std::string moniker = "winmgmts:{impersonationLevel=impersonate}!\\\\.\\root\\nowhere";
    expectFailure(failureOf([&] { source.connect(moniker); }),
                  "CoGetObject(\"" + moniker + "\") failed with 0x8004100E: ");

    source.connect(localMoniker());
    expectFailure(
        failureOf([&] { source.query("Selec * from Win32_Bios", [](const ManagementObject&) {}); }),
        "ExecQuery(\"Selec * from Win32_Bios\") failed with 0x80041017: ");
}

}  // namespace
}  // namespace quarvel::win32
