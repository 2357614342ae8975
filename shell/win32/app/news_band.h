#pragma once

// The news ticker on the Windows API. The toolkit-free core (ticker/) downloads and parses the
// news file on its own thread and keeps the band's text and scroll position; this side only
// carries the items to the user-interface thread, makes the band, a child window over the main
// window's place 1010, runs its two timers there and paints what the core prepares with one
// blit per paint. Nothing here runs on the worker thread but the hand-over of the items.

#include <windows.h>

#include <ctime>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/geometry.h"
#include "shell/win32/app/back_buffer.h"
#include "shell/win32/app/window_class.h"
#include "ticker/ticker_band_model.h"
#include "ticker/ticker_download.h"
#include "ticker/ticker_worker.h"

namespace zibbo::win32 {

/// The news file's bytes as the screen shows them: UTF-8 when they are valid UTF-8, else the
/// Windows-1252 code page that the maker's Windows tools write.
std::wstring DecodeNewsText(const std::string& bytes);

/// The scrolling band: white text on red, one character further every 150 ms while the text does
/// not fit, composed anew every second, destroyed when nothing is due any more. It lives on the
/// user-interface thread as a child of the main window and dies with it.
class NewsBand {
  public:
    static constexpr UINT kScrollTimer = 1;
    static constexpr UINT kScrollMs = 150;
    static constexpr UINT kCompositionTimer = 2;
    static constexpr UINT kCompositionMs = 1000;

    using Now = std::function<std::time_t()>;

    NewsBand(TickerItems items, std::vector<std::string> sections, HFONT font, Now now);
    ~NewsBand();
    NewsBand(const NewsBand&) = delete;
    NewsBand& operator=(const NewsBand&) = delete;

    /// Makes the child window over `area` of `parent`, shows it when something is due at once
    /// (a band that starts hidden stays hidden) and starts both timers. False when the window
    /// could not be made.
    bool Create(HWND parent, Rect area);
    /// Moves the band over `area` and draws it with `font` from now on (the window's monitor
    /// changed its DPI).
    void Place(Rect area, HFONT font);
    /// Whether the band still runs; false once its composition came out empty.
    bool Running() const { return hwnd_ != nullptr; }
    HWND Handle() const { return hwnd_; }

  private:
    friend struct WindowProcedure<NewsBand>;
    void Attach(HWND hwnd) { hwnd_ = hwnd; }
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
    void OnScrollTick();
    void OnCompositionTick();
    void Paint(HDC target);
    /// How many leading characters of the text fit the band's width.
    size_t FittingCharacters(HDC dc) const;

    TickerBandModel model_;
    HFONT font_;
    Now now_;
    HWND hwnd_ = nullptr;
    std::wstring text_;
    std::wstring frame_;
    bool shown_ = false;
    BackBuffer buffer_;
};

/// The process's news ticker, owned by the main window: configured and started once by the
/// core, it downloads on the worker's thread and makes the band on the user-interface thread
/// when the items arrive (the worker posts `arrivedMessage` to the window, which calls
/// OnItemsArrived). Failures leave no band and a last-error text behind.
class NewsTicker {
  public:
    NewsTicker() = default;
    NewsTicker(const NewsTicker&) = delete;
    NewsTicker& operator=(const NewsTicker&) = delete;
    /// Cancels a download that still runs and waits for the thread before anything else goes.
    ~NewsTicker();

    void Configure(HWND window, UINT arrivedMessage, Rect area, std::string address,
                   std::vector<std::string> sections, HFONT font);
    /// A new place and font for the band, made now or later (the window's scale changed).
    void Rescale(Rect area, HFONT font);
    /// Starts the download; later calls do nothing. An empty address starts nothing.
    void Start();
    /// On the user-interface thread, after the posted message: makes the band.
    void OnItemsArrived();

    std::string LastError() const { return worker_.LastError(); }
    /// The last error with the download's reason and detail, for the log; empty when none.
    std::string Problem() const;
    const NewsBand* Band() const { return band_ ? &*band_ : nullptr; }

  private:
    HWND window_ = nullptr;
    UINT arrivedMessage_ = 0;
    Rect area_{};
    std::string address_;
    std::vector<std::string> sections_;
    HFONT font_ = nullptr;
    bool started_ = false;

    std::optional<NewsBand> band_;
    std::mutex mutex_;
    std::optional<TickerItems> arrived_;  // handed over by the thread, under mutex_
    // Last: destroyed first, so the thread has ended before what it hands over to goes.
    TickerWorker worker_;
};

}  // namespace zibbo::win32
