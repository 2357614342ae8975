// Opening the X11 backend: the checks that tell the user why the desktop cannot be used.

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/x11/x11_backend.h"

namespace zibbo {
namespace {

/// Sets or unsets an environment variable for one scope.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            old_ = old;
        }
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }

  private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(X11SessionTest, OpensTheDisplayWithSharedMemoryCapture) {
    auto opened = OpenX11Backend();
    ASSERT_TRUE(opened.backend) << opened.error;
    EXPECT_TRUE(opened.error.empty());
    EXPECT_TRUE(opened.shm);
    EXPECT_EQ(opened.notice, "");
    EXPECT_EQ(X11SessionProblem(), "");

    auto plain = OpenX11Backend({.display_name = "", .use_shm = false});
    ASSERT_TRUE(plain.backend) << plain.error;
    EXPECT_FALSE(plain.shm);
}

TEST(X11SessionTest, SaysPlainlyWhyTheDesktopCannotBeUsed) {
    struct Case {
        const char* variable;
        const char* value;
        const char* says;
    } cases[] = {
        {"WAYLAND_DISPLAY", "wayland-0", "needs an X11 session"},
        {"XDG_SESSION_TYPE", "wayland", "needs an X11 session"},
        {"DISPLAY", nullptr, "DISPLAY is not set"},
        {"DISPLAY", "", "DISPLAY is not set"},
        {"DISPLAY", ":987", "Cannot open the X display \":987\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.variable) + "=" + (c.value ? c.value : "(unset)"));
        ScopedEnv env(c.variable, c.value);
        auto opened = OpenX11Backend();
        EXPECT_EQ(opened.backend, nullptr);
        EXPECT_NE(opened.error.find(c.says), std::string::npos) << opened.error;
    }
}

}  // namespace
}  // namespace zibbo
