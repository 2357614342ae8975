#pragma once

// The test's own Win32 windows: popup windows (no frame, so the outer rectangle is the content)
// that show a given picture at its real size and record the button presses they receive. They
// belong to the thread that makes them; Pump() runs that thread's messages.

#include <windows.h>

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/geometry.h"
#include "platform/image.h"

namespace zibbo::testing {

inline std::wstring Wide(const std::string& utf8) {
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), nullptr, 0);
    std::wstring out(std::size_t(n > 0 ? n : 0), L'\0');
    if (n > 0) {
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), out.data(), n);
    }
    return out;
}

/// Runs every message waiting for this thread.
inline void Pump() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

class TestWindows {
  public:
    TestWindows() = default;
    TestWindows(const TestWindows&) = delete;
    TestWindows& operator=(const TestWindows&) = delete;
    ~TestWindows() {
        for (auto& [hwnd, data] : windows_) {
            DestroyWindow(hwnd);
        }
        Pump();
        for (const std::wstring& name : classes_) {
            UnregisterClassW(name.c_str(), GetModuleHandleW(nullptr));
        }
    }

    /// A visible popup window at `at` showing `picture`, on top of the others.
    HWND Create(const std::string& title, const std::string& class_name, Point at,
                const Image& picture) {
        const std::wstring cls = Wide(class_name);
        Register(cls);
        auto data = std::make_unique<Data>();
        data->picture = picture;
        HWND w = CreateWindowExW(0, cls.c_str(), Wide(title).c_str(), WS_POPUP, at.x, at.y,
                                 picture.Width(), picture.Height(), nullptr, nullptr,
                                 GetModuleHandleW(nullptr), data.get());
        if (!w) {
            return nullptr;
        }
        windows_[w] = std::move(data);
        ShowWindow(w, SW_SHOWNORMAL);
        SetWindowPos(w, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        UpdateWindow(w);
        Pump();
        return w;
    }

    /// Shows another picture of the same size in the window.
    void Show(HWND w, const Image& picture) {
        {
            std::lock_guard lock(Lock());
            windows_.at(w)->picture = picture;
        }
        InvalidateRect(w, nullptr, FALSE);
        UpdateWindow(w);
    }

    void Destroy(HWND w) {
        DestroyWindow(w);
        windows_.erase(w);
        Pump();
    }

    /// Presses received, in client coordinates, in the order they came.
    std::vector<Point> Presses(HWND w) {
        std::lock_guard lock(Lock());
        auto it = windows_.find(w);
        return it == windows_.end() ? std::vector<Point>{} : it->second->presses;
    }

    /// Called on the window's thread at every button press (client point; 'L', 'R' or 'M').
    void OnPress(std::function<void(HWND, Point, char)> handler) {
        std::lock_guard lock(Lock());
        Handler() = std::move(handler);
    }

    /// Virtual-key codes of the key-down messages received, in order.
    std::vector<unsigned> KeyDowns(HWND w) {
        std::lock_guard lock(Lock());
        auto it = windows_.find(w);
        return it == windows_.end() ? std::vector<unsigned>{} : it->second->keys;
    }

    void ClearPresses(HWND w) {
        std::lock_guard lock(Lock());
        windows_.at(w)->presses.clear();
    }

  private:
    struct Data {
        Image picture;
        std::vector<Point> presses;
        std::vector<unsigned> keys;
    };

    // Pictures and presses may be read and written from two threads: the window's and the
    // test's.
    static std::mutex& Lock() {
        static std::mutex mutex;
        return mutex;
    }
    static std::function<void(HWND, Point, char)>& Handler() {
        static std::function<void(HWND, Point, char)> handler;
        return handler;
    }

    void Register(const std::wstring& cls) {
        for (const std::wstring& known : classes_) {
            if (known == cls) {
                return;
            }
        }
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = &TestWindows::Proc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
        wc.lpszClassName = cls.c_str();
        RegisterClassExW(&wc);
        classes_.push_back(cls);
    }

    static LRESULT CALLBACK Proc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
        if (msg == WM_NCCREATE) {
            auto* create = reinterpret_cast<CREATESTRUCTW*>(lp);
            SetWindowLongPtrW(w, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
        }
        auto* data = reinterpret_cast<Data*>(GetWindowLongPtrW(w, GWLP_USERDATA));
        switch (msg) {
            case WM_PAINT: {
                PAINTSTRUCT ps;
                HDC dc = BeginPaint(w, &ps);
                std::lock_guard lock(Lock());
                if (data && !data->picture.Empty()) {
                    const Image& p = data->picture;
                    BITMAPINFO info{};
                    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
                    info.bmiHeader.biWidth = int(p.Stride() / Image::kBytesPerPixel);
                    info.bmiHeader.biHeight = -p.Height();
                    info.bmiHeader.biPlanes = 1;
                    info.bmiHeader.biBitCount = 32;
                    info.bmiHeader.biCompression = BI_RGB;
                    SetDIBitsToDevice(dc, 0, 0, DWORD(p.Width()), DWORD(p.Height()), 0, 0, 0,
                                      UINT(p.Height()), p.Row(0), &info, DIB_RGB_COLORS);
                }
                EndPaint(w, &ps);
                return 0;
            }
            case WM_ERASEBKGND:
                return 1;
            case WM_LBUTTONDOWN:
            case WM_RBUTTONDOWN:
            case WM_MBUTTONDOWN:
                if (data) {
                    const Point p{int16_t(LOWORD(lp)), int16_t(HIWORD(lp))};
                    std::lock_guard lock(Lock());
                    data->presses.push_back(p);
                    if (Handler()) {
                        Handler()(w, p,
                                  msg == WM_LBUTTONDOWN   ? 'L'
                                  : msg == WM_RBUTTONDOWN ? 'R'
                                                          : 'M');
                    }
                }
                return 0;
            case WM_KEYDOWN:
                if (data) {
                    std::lock_guard lock(Lock());
                    data->keys.push_back(unsigned(wp));
                }
                return 0;
        }
        return DefWindowProcW(w, msg, wp, lp);
    }

    std::map<HWND, std::unique_ptr<Data>> windows_;
    std::vector<std::wstring> classes_;
};

}  // namespace zibbo::testing
