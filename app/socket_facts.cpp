/*
 * Fills a SocketFacts from two queries on a connected source, memory sockets first and then
 * processor sockets, adding one entry for each object in the order the source calls back.
 */
#include "app/socket_facts.h"

#include "inventory/scan.h"

namespace quarvel {

SocketFacts readSocketFacts(ManagementSource& source) {
    SocketFacts sockets;
    source.query("Select * from Quarvel_MemorySocket", [&](const ManagementObject& object) {
        sockets.memory.push_back({readProperty(object, "DeviceLocator"),
                                  readProperty(object, "BankLabel"),
                                  readProperty(object, "Installed")});
    });
    source.query("Select * from Quarvel_ProcessorSocket", [&](const ManagementObject& object) {
        // The properties go in the order of ProcessorSocketFacts' fields: designation, populated,
        // then status.
        sockets.processors.push_back({readProperty(object, "SocketDesignation"),
                                      readProperty(object, "Populated"),
                                      readProperty(object, "CpuStatus")});
    });
    return sockets;
}

}  // namespace quarvel
