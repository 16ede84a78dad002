// Reading a file of a machine's tree: only regular files, never waited on, and every path resolved
// as if the tree were "/", by the kernel and by the walk that stands in for it.
#include "platform/linux/root_files.h"

#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/platform/linux/captured_root.h"

namespace quarvel::linux_os {

// gtest calls this PrintTo to show a PathResolution by name in failure messages and in
// SCOPED_TRACE output.
void PrintTo(PathResolution resolution, std::ostream* os) {
    *os << (resolution == PathResolution::walk ? "walk" : "kernel where available");
}

namespace {

namespace fs = std::filesystem;
using testing::CapturedRoot;

// A tree at outer/tree, with a file of the same name inside and outside it.
struct Trees {
    // Declared before tree, so outer exists when tree's initializer calls outer.path().
    CapturedRoot outer;
    fs::path tree = outer.path() / "tree";
    Trees() {
        // There are two files named secret with different contents: reading "inside\n" shows the
        // path stayed in the tree, and "outside\n" shows it escaped.
        outer.write("secret", "outside\n");
        outer.write("tree/secret", "inside\n");
        outer.write("tree/sys/devices/virtual/dmi/id/sys_vendor", "Acme\n");
    }
    // at is taken under tree, while target is written as given, so an absolute target is to be
    // read from the tree's top.
    void link(const fs::path& at, const fs::path& target) const { outer.link("tree" / at, target); }
};

struct Case {
    const char* what;
    std::function<void(const Trees&)> layOut;
    fs::path read;
    std::optional<std::string> contents;
};

const std::vector<Case>& cases() {
    // Built once; each case's layOut runs on the fresh Trees the test makes for it.
    static const std::vector<Case> kCases{
        {"a regular file", [](const Trees&) {}, "secret", "inside\n"},
        {"a file in a linked directory, as sysfs lays it out",
         [](const Trees& t) { t.link("sys/class/dmi/id", "../../devices/virtual/dmi/id"); },
         "sys/class/dmi/id/sys_vendor", "Acme\n"},
        {"a link inside the tree", [](const Trees& t) { t.link("sys/vendor", "../secret"); },
         "sys/vendor", "inside\n"},
        {"an absolute link, read inside the tree",
         [](const Trees& t) { t.link("sys/vendor", "/secret"); }, "sys/vendor", "inside\n"},
        {"a link through .. above the tree stops at its top",
         [](const Trees& t) { t.link("sys/vendor", "../../../../secret"); }, "sys/vendor",
         "inside\n"},
        {"an absolute link to a file outside the tree",
         [](const Trees& t) { t.link("sys/vendor", t.outer.path() / "secret"); }, "sys/vendor",
         std::nullopt},
        {"a link to /etc/hostname", [](const Trees& t) { t.link("sys/vendor", "/etc/hostname"); },
         "sys/vendor", std::nullopt},
        {"a path with .. above the tree", [](const Trees&) {}, "../secret", "inside\n"},
        {"a directory linked to outside the tree",
         [](const Trees& t) { t.link("linked", t.outer.path()); }, "linked/secret", std::nullopt},
        {"a link to a link to a link",
         [](const Trees& t) {
             t.link("a", "b");
             // Taken from the tree's top, where b lies: into sys and back up to c, which names
             // /secret and so the tree's own secret.
             t.link("b", "sys/../c");
             t.link("c", "/secret");
         },
         "a", "inside\n"},
        {"a loop of links",
         [](const Trees& t) {
             t.link("a", "b");
             // a and b name each other, so resolution never reaches a file and must give up.
             t.link("b", "a");
         },
         "a", std::nullopt},
        {"a link to nowhere", [](const Trees& t) { t.link("a", "missing"); }, "a", std::nullopt},
        {"a missing file", [](const Trees&) {}, "sys/missing", std::nullopt},
        {"a file under a file", [](const Trees&) {}, "secret/x", std::nullopt},
        {"a directory", [](const Trees&) {}, "sys", std::nullopt},
        {"the tree itself", [](const Trees&) {}, "", std::nullopt},
        {"a FIFO", [](const Trees& t) { t.outer.makeFifo("tree/fifo"); }, "fifo", std::nullopt},
        {"a link to a FIFO",
         [](const Trees& t) {
             t.outer.makeFifo("tree/fifo");
             // /fifo resolves under the tree to the FIFO just made, which is still refused for not
             // being a regular file.
             t.link("sys/vendor", "/fifo");
         },
         "sys/vendor", std::nullopt},
        {"a socket", [](const Trees& t) { t.outer.makeSocket("tree/socket"); }, "socket",
         std::nullopt},
        {"a character device like /dev/zero",
         [](const Trees& t) { t.outer.makeZeroDevice("tree/dev/zero"); }, "dev/zero", std::nullopt},
        {"a link to /dev/zero", [](const Trees& t) { t.link("sys/vendor", "/dev/zero"); },
         "sys/vendor", std::nullopt},
    };
    return kCases;
}

// Parameterised on the PathResolution, so each test runs once per resolution listed below.
class RootFiles : public ::testing::TestWithParam<PathResolution> {};

TEST_P(RootFiles, ReadOnlyRegularFilesInsideTheTree) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.what);
        // A fresh tree per case, so the links of one case cannot change the next.
        Trees trees;
        c.layOut(trees);
        EXPECT_EQ(readFileUnder(trees.tree, c.read, 1 << 20, GetParam()), c.contents);
    }
}

TEST_P(RootFiles, AtMostFortyLinksOnTheWay) {
    for (int links : {40, 41}) {
        Trees trees;
        for (int i = 0; i < links; ++i) {
            // Each link names the next and the read starts at link1, so it passes link1 through
            // link<links> before secret: exactly `links` links, with link0 off the path.
            trees.link("link" + std::to_string(i), "link" + std::to_string(i + 1));
        }
        trees.link("link" + std::to_string(links), "secret");  // the last names the file itself
        std::optional<std::string> got = readFileUnder(trees.tree, "link1", 1 << 20, GetParam());
        // Forty links are followed and forty-one are refused, the same bound Linux path lookup
        // applies.
        EXPECT_EQ(got.has_value(), links == 40) << links << " links";
    }
}

// Opening a FIFO releases a writer waiting for a reader, and opening a device is seen by its
// driver: such a file is refused before anything opens it. inotify sees every open but that of the
// path alone.
TEST_P(RootFiles, NothingButRegularFilesIsOpened) {
    Trees trees;
    trees.outer.makeFifo("tree/fifo");
    trees.outer.makeZeroDevice("tree/dev/zero");
    trees.link("sys/vendor", "/fifo");
    // Each pair is the path read and the file watched for an open; sys/vendor is watched at fifo,
    // where its link leads.
    std::vector<std::pair<fs::path, fs::path>> specials{
        {"fifo", "fifo"}, {"sys/vendor", "fifo"}, {"sys", "sys"}, {"secret", "secret"}};
    // inotify_add_watch follows links, so if dev/zero is a link rather than a device node, a watch
    // there would watch whatever it names; that case is then left out.
    if (!fs::is_symlink(trees.tree / "dev/zero")) specials.emplace_back("dev/zero", "dev/zero");

    for (const auto& [read, watched] : specials) {
        SCOPED_TRACE(read.string());
        // A new nonblocking instance per path, so events of one read are not counted for another,
        // and a read with no events returns at once.
        int events = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        ASSERT_GE(events, 0);
        ASSERT_GE(inotify_add_watch(events, (trees.tree / watched).c_str(), IN_OPEN), 0);
        std::optional<std::string> contents = readFileUnder(trees.tree, read, 1 << 20, GetParam());
        alignas(inotify_event) char buffer[4096];
        // Any bytes read mean at least one IN_OPEN event reached the watched file during
        // readFileUnder.
        bool opened = ::read(events, buffer, sizeof buffer) > 0;
        ::close(events);
        EXPECT_EQ(opened, read == "secret") << "the regular file alone is opened";
        EXPECT_EQ(contents.has_value(), read == "secret");
    }
}

// The walk takes a bounded number of steps: a chain of links whose targets are as long as a link
// holds, made of "a/../" steps, is given up as a loop would be. The kernel resolves it.
TEST(RootFilesWalk, GivesUpOnChainsOfLongTargets) {
    Trees trees;
    fs::create_directories(trees.tree / "a");
    // link1 names secret and each later link names the one before, so link40 leads through all
    // forty links.
    for (int i = 1; i <= 40; ++i) {
        std::string target = i == 1 ? "secret" : "link" + std::to_string(i - 1);
        // Targets are padded with 5-byte "a/../" steps to about 4000 bytes; a, made above, must
        // exist as a directory for each step to resolve.
        std::string steps;
        while (steps.size() + target.size() < 4000) steps += "a/../";
        trees.link("link" + std::to_string(i), steps + target);
    }
    // The same kind of target with only three steps stays within the walk's bound.
    trees.link("short", "a/../a/../a/../secret");
    EXPECT_EQ(readFileUnder(trees.tree, "link40", 1 << 20, PathResolution::walk), std::nullopt);
    EXPECT_EQ(readFileUnder(trees.tree, "short", 1 << 20, PathResolution::walk), "inside\n");
    // Where the kernel resolves paths itself (the walk gives up on link1 already):
    if (readFileUnder(trees.tree, "link1", 1 << 20, PathResolution::kernelWhereAvailable) !=
        std::nullopt) {
        // Reached only when the kernel path reads link1, which the walk already refuses; a nullopt
        // there means resolution went by the walk, and link40 is not checked.
        EXPECT_EQ(
            readFileUnder(trees.tree, "link40", 1 << 20, PathResolution::kernelWhereAvailable),
            "inside\n");
    }
}

TEST_P(RootFiles, DirectoriesUnderTheTree) {
    Trees trees;
    // proc leads out of the tree, to outer itself; run's absolute target is taken from the tree's
    // top and lands on the sys/devices the constructor made.
    trees.link("proc", trees.outer.path());
    trees.link("run", "/sys/devices");
    EXPECT_TRUE(isDirectoryUnder(trees.tree, "sys", GetParam()));
    EXPECT_TRUE(isDirectoryUnder(trees.tree, "run", GetParam())) << "the tree's own sys/devices";
    EXPECT_FALSE(isDirectoryUnder(trees.tree, "proc", GetParam())) << "outside the tree";
    EXPECT_FALSE(isDirectoryUnder(trees.tree, "secret", GetParam())) << "a file";
}

TEST_P(RootFiles, ReadsStopAtTheLimit) {
    Trees trees;
    trees.outer.write("tree/big", std::string(40000, 'x'));
    // A file larger than the limit is cut to the limit's length, not refused.
    EXPECT_EQ(readFileUnder(trees.tree, "big", 20000, GetParam()), std::string(20000, 'x'));
    EXPECT_EQ(readFileUnder(trees.tree, "big", 1 << 20, GetParam())->size(), 40000u);
}

INSTANTIATE_TEST_SUITE_P(EachResolution, RootFiles,
                         ::testing::Values(PathResolution::kernelWhereAvailable,
                                           PathResolution::walk),
                         [](const auto& resolution) {
                             // gtest test names may hold only letters, digits and underscores, so
                             // each parameter gets a short name.
                             return resolution.param == PathResolution::walk ? "Walk" : "Kernel";
                         });

}  // namespace
}  // namespace quarvel::linux_os
