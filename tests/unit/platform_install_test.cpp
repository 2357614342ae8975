#include "platform/platform.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/fake/fake_desktop.h"

namespace zibbo {
namespace {

// The program's start-up with what its desktop's Open...Backend() returned: the log tells the
// user why nothing will be found, and a desktop that cannot be used leaves the null backend,
// which finds no windows, in place.
TEST(InstallOpenedBackendTest, InstallsTheBackendAndLogsItsNoticeOrWhyThereIsNone) {
    FakeDesktop desktop({640, 480});
    desktop.AddWindow("Game", "Browser", {0, 0, 100, 100});
    struct Case {
        bool opened;
        std::string error, notice;
        std::vector<std::string> logged;
        std::size_t windows;
    };
    const Case cases[] = {
        {true, "", "", {}, 1},
        {true, "", "captures without MIT-SHM", {"captures without MIT-SHM"}, 1},
        {false, "no DISPLAY", "", {"cannot use the desktop: no DISPLAY"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error + c.notice);
        std::vector<std::string> logged;
        InstallOpenedBackend(c.opened ? &desktop : nullptr, c.error, c.notice,
                             [&](const std::string& line) { logged.push_back(line); });
        EXPECT_EQ(logged, c.logged);
        EXPECT_EQ(Platform().Windows().TopLevelWindows().size(), c.windows);
        InstallBackend(nullptr);
    }
}

}  // namespace
}  // namespace zibbo
