// Opening the X11 backend: the checks that tell the user why the desktop cannot be used.

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include <X11/Xlib.h>

#include "platform/colour_precision.h"
#include "platform/x11/x11_backend.h"

namespace zibbo {
namespace {

/// Sets or unsets an environment variable for one scope.
class ScopedEnv {
  public:
    // The old value is copied into a std::string because the pointer from getenv may go stale once
    // setenv or unsetenv runs. The name is kept only as a pointer, so it must outlive this object;
    // the tests pass string literals.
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
    // An empty `old_` means the variable did not exist before, so it is removed again rather than
    // left behind with some value.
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

// Opens the backend twice: with the defaults, where shared memory must be in use without any
// notice, and with `use_shm` switched off, where the backend must still open but report that it
// does without.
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
        {"DISPLAY", nullptr, "DISPLAY is not set"},
        {"DISPLAY", "", "DISPLAY is not set"},
        {"DISPLAY", ":987", "Cannot open the X display \":987\""},
    };
    // `env` lives for one pass of the loop, so DISPLAY is back to its old value before the next
    // case begins.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.variable) + "=" + (c.value ? c.value : "(unset)"));
        ScopedEnv env(c.variable, c.value);
        auto opened = OpenX11Backend();
        EXPECT_EQ(opened.backend, nullptr);
        // Only a part of the message is looked for, so the wording around it can change without
        // breaking the test.
        EXPECT_NE(opened.error.find(c.says), std::string::npos) << opened.error;
    }
}

// Wayland sessions run through XWayland whenever there is an X display; only without one is
// the program refused.
TEST(X11SessionTest, WaylandDecisionTable) {
    struct Case {
        const char* session;
        const char* wayland;
        const char* display;
        bool usable;
        bool hint;
        const char* says;
    };
    // CheckX11Session gets the three values as arguments, so these rows need no change to the
    // environment. The "tty" row shows that a Wayland display name alone is enough for the hint,
    // whatever the session type says, and the row with only "wayland-0" set shows the same for the
    // refusal.
    const Case cases[] = {
        {"x11", nullptr, ":0", true, false, ""},
        {nullptr, nullptr, ":0", true, false, ""},
        {"wayland", "wayland-0", ":0", true, true, "--ozone-platform=x11"},
        {"wayland", nullptr, ":1", true, true, "MOZ_ENABLE_WAYLAND=0"},
        {"tty", "wayland-1", ":0", true, true, "XWayland"},
        {"x11", "", ":0", true, false, ""},
        {"wayland", "wayland-0", nullptr, false, false, "enable XWayland"},
        {"wayland", "wayland-0", "", false, false, "enable XWayland"},
        {nullptr, "wayland-0", nullptr, false, false, "Wayland session without an X display"},
        {"x11", nullptr, nullptr, false, false, "DISPLAY is not set"},
        {nullptr, nullptr, "", false, false, "DISPLAY is not set"},
    };
    for (const Case& c : cases) {
        const X11SessionCheck check = CheckX11Session(c.session, c.wayland, c.display);
        SCOPED_TRACE(std::string(c.session ? c.session : "(unset)") + " " +
                     (c.wayland ? c.wayland : "(unset)") + " " +
                     (c.display ? c.display : "(unset)"));
        EXPECT_EQ(check.error.empty(), c.usable) << check.error;
        EXPECT_EQ(!check.no_game_hint.empty(), c.hint) << check.no_game_hint;
        // A usable session is explained by its hint and a refused one by its error, so `says` is
        // searched for in whichever of the two belongs to the row.
        const std::string& text = c.usable ? check.no_game_hint : check.error;
        EXPECT_NE(text.find(c.says), std::string::npos) << text;
    }
    // On this private display, in a Wayland session: the backend opens and carries the hint.
    ScopedEnv session("XDG_SESSION_TYPE", "wayland");
    // Both variables stay set until the test ends, so OpenX11Backend reads them from the
    // environment here, unlike the table above. DISPLAY is left as the test run set it.
    ScopedEnv wayland("WAYLAND_DISPLAY", "wayland-0");
    auto opened = OpenX11Backend();
    ASSERT_NE(opened.backend, nullptr) << opened.error;
    EXPECT_NE(opened.no_game_hint.find("--ozone-platform=x11"), std::string::npos);
}

// Run on screens of several depths: TrueColor ones open and read back what a program paints;
// others are refused with the reason and what to do.
TEST(X11ScreenDepthTest, OpensTrueColorScreensAndRefusesOthers) {
    // A connection of the test's own reads the depth and visual class straight from the server, so
    // the expectation does not depend on the backend being tested. It is closed before the backend
    // opens.
    Display* d = XOpenDisplay(nullptr);
    ASSERT_NE(d, nullptr);
    const int depth = DefaultDepth(d, DefaultScreen(d));
    const bool true_colour = DefaultVisual(d, DefaultScreen(d))->c_class == TrueColor;
    XCloseDisplay(d);
    auto opened = OpenX11Backend();
    SCOPED_TRACE("depth " + std::to_string(depth));
    if (true_colour) {
        ASSERT_NE(opened.backend, nullptr) << opened.error;
        EXPECT_TRUE(opened.shm) << opened.notice;
        const ColourPrecision p = opened.backend->Screen().Precision();
        // At depth 16 the expected precision is 5, 6 and 5 bits for red, green and blue; at other
        // TrueColor depths it is the default ColourPrecision.
        const ColourPrecision want = depth == 16 ? ColourPrecision{5, 6, 5} : ColourPrecision{};
        EXPECT_TRUE(p == want) << p.red << " " << p.green << " " << p.blue;
    } else {
        EXPECT_EQ(opened.backend, nullptr);
        EXPECT_NE(opened.error.find("depth " + std::to_string(depth)), std::string::npos)
            << opened.error;
        // The refusal must name PseudoColor, so this branch suits screens whose default visual has
        // that class.
        EXPECT_NE(opened.error.find("PseudoColor"), std::string::npos) << opened.error;
        EXPECT_NE(opened.error.find("Run the X server at depth 24"), std::string::npos)
            << opened.error;
    }
}

}  // namespace
}  // namespace zibbo
