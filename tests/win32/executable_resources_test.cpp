// The resources blorp-zibbo.exe carries, linked into this test the same way: the version block, the
// manifest's DPI awareness and common controls, and the icons against their source pictures.

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ids.h"
#include "platform/image.h"
#include "platform/win32/utf16.h"
#include "vision/image_file.h"

namespace zibbo {
namespace {

using win32::WideToUtf8;

// Each test examines the running test executable through Win32 calls: one walks its version block,
// one asks for the DPI awareness of the current thread, and one loads icons by id and compares
// their pixels with PNG files from the source tree. The tests share no state and need no order.
// The two deleters let unique_ptr own the icon and its bitmaps, so that a failing ASSERT, which
// returns from the test at once, still releases them.
struct IconDeleter {
    void operator()(HICON icon) const { DestroyIcon(icon); }
};
using IconPtr = std::unique_ptr<std::remove_pointer_t<HICON>, IconDeleter>;

// Bitmaps are released with DeleteObject, while an icon needs DestroyIcon, hence a second deleter.
struct GdiDeleter {
    void operator()(HGDIOBJ object) const { DeleteObject(object); }
};
using BitmapPtr = std::unique_ptr<std::remove_pointer_t<HBITMAP>, GdiDeleter>;

TEST(ExecutableResources, TheVersionBlockNamesTheProduct) {
    wchar_t exe[MAX_PATH];
    ASSERT_GT(GetModuleFileNameW(nullptr, exe, MAX_PATH), 0u);
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(exe, &ignored);
    ASSERT_GT(size, 0u);
    // VerQueryValueW returns pointers into this buffer, so it must neither be resized nor go away
    // while the values below are in use.
    std::vector<char> block(size);
    ASSERT_TRUE(GetFileVersionInfoW(exe, 0, size, block.data()));

    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    ASSERT_EQ(fixed->dwSignature, 0xFEEF04BDu);
    // The high word is the major number and the low word the minor: 2.4 is 0x00020004. The LS half
    // holds the last two numbers, so zero there means 2.4.0.0.
    EXPECT_EQ(fixed->dwFileVersionMS, (2u << 16) | 4u);
    EXPECT_EQ(fixed->dwFileVersionLS, 0u);
    EXPECT_EQ(fixed->dwProductVersionMS, (2u << 16) | 4u);
    EXPECT_EQ(fixed->dwFileType, DWORD(VFT_APP));

    struct {
        WORD language;
        WORD codePage;
    }* translation = nullptr;
    ASSERT_TRUE(VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation",
                               reinterpret_cast<void**>(&translation), &length));
    ASSERT_GE(length, sizeof *translation);
    EXPECT_EQ(translation->language, 0x409);
    EXPECT_EQ(translation->codePage, 1200);

    // The path's 040904B0 is the translation pair checked above in hex: language 0x0409, then code
    // page 1200, which is 0x04B0. A missing string comes back as "(missing)", so the comparison
    // fails with a readable message.
    const auto text = [&](const wchar_t* name) {
        const std::wstring path = std::wstring(L"\\StringFileInfo\\040904B0\\") + name;
        wchar_t* value = nullptr;
        UINT chars = 0;
        if (!VerQueryValueW(block.data(), path.c_str(), reinterpret_cast<void**>(&value), &chars) ||
            value == nullptr) {
            return std::string("(missing)");
        }
        return WideToUtf8(value);
    };
    EXPECT_EQ(text(L"FileDescription"), "Blorp Zibbo 2.4 - Pogo Version");
    EXPECT_EQ(text(L"ProductName"), "Blorp Zibbo");
    EXPECT_EQ(text(L"FileVersion"), "2.4.0.0");
    EXPECT_EQ(text(L"ProductVersion"), "2.4.0");
    EXPECT_EQ(text(L"OriginalFilename"), "blorp-zibbo.exe");
}

// Only wine's ntdll.dll exports wine_get_version. The DLL is loaded in every process, so a module
// handle is enough and nothing has to be freed.
bool UnderWine() {
    return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
}

// The manifest makes the process per-monitor DPI aware (v2) before any code runs. Wine 8 reads
// the manifest's awareness but keeps no v2 of its own: there it reports per-monitor (v1).
TEST(ExecutableResources, TheManifestMakesTheProcessPerMonitorDpiAware) {
    const DPI_AWARENESS_CONTEXT context = GetThreadDpiAwarenessContext();
    // This value is the same for v1 and v2, so the check holds on wine too; only the context
    // comparison below tells the two apart.
    EXPECT_EQ(GetAwarenessFromDpiAwarenessContext(context), DPI_AWARENESS_PER_MONITOR_AWARE);
    if (!UnderWine()) {
        EXPECT_TRUE(
            AreDpiAwarenessContextsEqual(context, DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2));
    }
}

// An icon's pixels are its source picture's wherever the icon is opaque.
TEST(ExecutableResources, TheIconsAreTheSourcePictures) {
    const std::string source = ZIBBO_SOURCE_DIR;
    const std::string icons = (source.starts_with('/') ? "Z:" : "") + source + "/res/icons/";
    const struct {
        int id;
        int size;
        const char* file;
    } cases[] = {
        {ids::kAppIcon, 32, "128-32.png"},
        {ids::kAppIcon, 16, "128-16.png"},
        {ids::kSmallPlayIcon, 16, "133-16.png"},
        {ids::kSmallFolderIcon, 16, "134-16.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        Image expected;
        std::string why;
        ASSERT_TRUE(ReadImageFile(icons + c.file, expected, &why)) << why;
        IconPtr icon(
            static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(c.id),
                                          IMAGE_ICON, c.size, c.size, LR_DEFAULTCOLOR)));
        ASSERT_NE(icon, nullptr);
        ICONINFO info{};
        ASSERT_TRUE(GetIconInfo(icon.get(), &info));
        // GetIconInfo creates both bitmaps for the caller to delete. The mask is owned only for
        // that reason; its pixels are not read.
        BitmapPtr colour(info.hbmColor);
        BitmapPtr mask(info.hbmMask);
        ASSERT_NE(colour, nullptr);

        BITMAPINFO format{};
        format.bmiHeader.biSize = sizeof format.bmiHeader;
        format.bmiHeader.biWidth = c.size;
        format.bmiHeader.biHeight = -c.size;  // top-down
        format.bmiHeader.biPlanes = 1;
        format.bmiHeader.biBitCount = 32;
        format.bmiHeader.biCompression = BI_RGB;
        // At 32 bits a pixel, rows need no padding, so size times size elements hold the whole
        // picture.
        std::vector<uint32_t> pixels(std::size_t(c.size) * c.size);
        const HDC screen = GetDC(nullptr);
        const int rows = GetDIBits(screen, colour.get(), 0, UINT(c.size), pixels.data(), &format,
                                   DIB_RGB_COLORS);
        // Released before the checks, since a failing ASSERT would skip it.
        ReleaseDC(nullptr, screen);
        ASSERT_EQ(rows, c.size);
        ASSERT_EQ(expected.Width(), c.size);
        ASSERT_EQ(expected.Height(), c.size);

        int opaque = 0;
        int differing = 0;
        for (int y = 0; y < c.size; ++y) {
            for (int x = 0; x < c.size; ++x) {
                const uint32_t bgra = pixels[std::size_t(y) * c.size + x];
                if ((bgra >> 24) != 0xFF) {
                    continue;
                }
                ++opaque;
                // The alpha is in the top byte, then red, green and blue: 0xFF102030 is opaque
                // with red 0x10, green 0x20 and blue 0x30.
                const Colour got =
                    MakeColour(uint8_t(bgra >> 16), uint8_t(bgra >> 8), uint8_t(bgra));
                differing += got != expected.At(x, y);
            }
        }
        // Without opaque pixels the comparison below would pass on nothing. A 16-pixel icon needs
        // more than 32 of its 256 pixels opaque, a 32-pixel one more than 128 of 1024.
        EXPECT_GT(opaque, c.size * c.size / 8);
        EXPECT_EQ(differing, 0);
    }
}

}  // namespace
}  // namespace zibbo
