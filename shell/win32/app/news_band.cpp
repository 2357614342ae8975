/*
 * Turns downloaded news items into a line of text that scrolls inside a child window. Configure
 * has to come before Start, because the download's callback posts to the window and message number
 * stored there. The callback leaves the items in arrived_ under the mutex, and OnItemsArrived
 * takes them out and builds the band. From then on two timers drive it: the composition tick
 * replaces text_, the scroll tick cuts frame_ out of text_, and painting draws only frame_.
 */
#include "shell/win32/app/news_band.h"

#include <utility>

#include "platform/win32/win32_resources.h"
#include "shell/win32/app/paint_scope.h"
#include "ticker/ticker_errors.h"
#include "ticker/ticker_text.h"

namespace zibbo::win32 {

namespace {

constexpr wchar_t kBandClass[] = L"BlorpZibboNewsBand";

// Converts in two passes: the first call only measures, the second writes. The length is passed
// explicitly, so no terminator is counted or written. Empty input and a failed conversion both
// give an empty string.
std::wstring Widen(const std::string& bytes, UINT codePage, DWORD flags) {
    if (bytes.empty()) {
        return {};
    }
    const int size = static_cast<int>(bytes.size());
    const int length = MultiByteToWideChar(codePage, flags, bytes.data(), size, nullptr, 0);
    if (length <= 0) {
        return {};
    }
    std::wstring wide(std::size_t(length), L'\0');
    MultiByteToWideChar(codePage, flags, bytes.data(), size, wide.data(), length);
    return wide;
}

}  // namespace

std::wstring DecodeNewsText(const std::string& bytes) {
    std::wstring text = Widen(bytes, CP_UTF8, MB_ERR_INVALID_CHARS);
    // MB_ERR_INVALID_CHARS makes invalid UTF-8 fail instead of being replaced, so an empty result
    // from non-empty bytes selects the fallback. The bytes 63 61 66 E9, for example, end in an
    // incomplete sequence and are read again as Windows-1252, giving "café".
    if (text.empty() && !bytes.empty()) {
        text = Widen(bytes, 1252, 0);
    }
    return text;
}

// ---- NewsBand ----

NewsBand::NewsBand(TickerItems items, std::vector<std::string> sections, HFONT font, Now now)
    : model_(std::move(items), std::move(sections)), font_(font), now_(std::move(now)) {}

NewsBand::~NewsBand() {
    if (hwnd_ != nullptr) {
        // Detaches the object first, since DestroyWindow sends messages synchronously while this
        // destructor is running.
        SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
        DestroyWindow(hwnd_);
    }
}

bool NewsBand::Create(HWND parent, Rect area) {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    if (!WindowProcedure<NewsBand>::Register(instance, kBandClass)) {
        return false;
    }
    // Hidden until something is due; the parent's clicks and paints stay the parent's.
    hwnd_ = CreateWindowExW(0, kBandClass, L"", WS_CHILD, area.left, area.top, area.Width(),
                            area.Height(), parent, nullptr, instance, this);
    if (hwnd_ == nullptr) {
        return false;
    }
    if (model_.Begin(now_())) {
        text_ = DecodeNewsText(model_.Text());
        shown_ = true;
        // Fills frame_ before the window appears, so that the first paint already has text.
        OnScrollTick();
        ShowWindow(hwnd_, SW_SHOWNA);
    }
    // On failure the window still exists; the caller drops the band, whose destructor destroys it.
    if (::SetTimer(hwnd_, kScrollTimer, kScrollMs, nullptr) == 0 ||
        ::SetTimer(hwnd_, kCompositionTimer, kCompositionMs, nullptr) == 0) {
        return false;
    }
    return true;
}

// The font is borrowed, not owned: it is selected again on each scroll tick and paint, so a
// replacement must arrive here before the old one is deleted.
void NewsBand::Place(Rect area, HFONT font) {
    font_ = font;
    if (hwnd_ != nullptr) {
        SetWindowPos(hwnd_, nullptr, area.left, area.top, area.Width(), area.Height(),
                     SWP_NOZORDER | SWP_NOACTIVATE);
        InvalidateRect(hwnd_, nullptr, FALSE);
    }
}

LRESULT NewsBand::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_ERASEBKGND:
            return 1;  // the paint covers every pixel
        case WM_PAINT: {
            const PaintScope paint(hwnd_);
            Paint(paint.Dc());
            return 0;
        }
        case WM_TIMER:
            if (wParam == kScrollTimer) {
                OnScrollTick();
            } else if (wParam == kCompositionTimer) {
                OnCompositionTick();
            }
            return 0;
        case WM_NCDESTROY: {
            // Destroyed with its parent or when done: the object stays, without a window.
            const HWND gone = hwnd_;
            // Messages arriving after this point must not reach the object. hwnd_ becomes null as
            // well, which is what Running() reports, so the default handling needs the saved
            // handle.
            SetWindowLongPtrW(gone, GWLP_USERDATA, 0);
            hwnd_ = nullptr;
            return DefWindowProcW(gone, message, wParam, lParam);
        }
        default:
            break;
    }
    return DefWindowProcW(hwnd_, message, wParam, lParam);
}

void NewsBand::OnScrollTick() {
    if (!shown_ || hwnd_ == nullptr) {
        return;
    }
    WindowDc dc(hwnd_);
    // Without a device context the whole text counts as fitting.
    size_t fit = text_.size();
    if (dc.get() != nullptr) {
        Selection font(dc.get(), font_);
        fit = FittingCharacters(dc.get());
    }
    const ScrollFrame frame = model_.NextFrame(text_.size(), fit);
    // With text "ABCDE", from = 3 and wrapped set, the frame is "DE", the separator, then "ABCDE",
    // so the start of the text follows its end.
    frame_.assign(text_, frame.from);
    if (frame.wrapped) {
        frame_.append(kTickerSeparator.begin(), kTickerSeparator.end());
        frame_ += text_;
    }
    InvalidateRect(hwnd_, nullptr, FALSE);
}

void NewsBand::OnCompositionTick() {
    if (!model_.OnSecond(now_())) {
        // Nothing is due any more: the band is done for this run.
        ::KillTimer(hwnd_, kScrollTimer);
        ::KillTimer(hwnd_, kCompositionTimer);
        // WM_NCDESTROY is handled inside this call and clears hwnd_, so nothing after it may use
        // the window.
        DestroyWindow(hwnd_);
        return;
    }
    // frame_ keeps the old text until the next scroll tick, at most about 150 ms later.
    text_ = DecodeNewsText(model_.Text());
}

size_t NewsBand::FittingCharacters(HDC dc) const {
    RECT client{};
    GetClientRect(hwnd_, &client);
    int fit = 0;
    SIZE extent{};
    if (text_.empty() ||
        !GetTextExtentExPointW(dc, text_.c_str(), static_cast<int>(text_.size()),
                               client.right - client.left, &fit, nullptr, &extent)) {
        return text_.size();
    }
    return static_cast<size_t>(fit);
}

void NewsBand::Paint(HDC target) {
    RECT client{};
    GetClientRect(hwnd_, &client);
    const Rect all{0, 0, client.right, client.bottom};
    if (!buffer_.Resize(Size{all.right, all.bottom})) {
        return;
    }
    buffer_.Fill(all, 255, 0, 0);
    GdiFlush();
    const HDC dc = buffer_.Dc();
    Selection font(dc, font_);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(255, 255, 255));
    // DT_NOPREFIX keeps an ampersand in the news as a character instead of underlining the next
    // one.
    DrawTextW(dc, frame_.c_str(), static_cast<int>(frame_.size()), &client,
              DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    // GDI may batch drawing calls; flushing completes the text before the buffer is copied.
    GdiFlush();
    buffer_.BlitTo(target, all);
}

// ---- NewsTicker ----

NewsTicker::~NewsTicker() {
    worker_.Stop();
}

std::string NewsTicker::Problem() const {
    std::string problem = worker_.LastError();
    if (!problem.empty() && worker_.LastFailure() != DownloadFailure::kNone) {
        problem += std::string(" (") + DownloadFailureName(worker_.LastFailure()) + ": " +
                   worker_.LastDetail() + ")";
    }
    return problem;
}

void NewsTicker::Configure(HWND window, UINT arrivedMessage, Rect area, std::string address,
                           std::vector<std::string> sections, HFONT font) {
    window_ = window;
    arrivedMessage_ = arrivedMessage;
    area_ = area;
    address_ = std::move(address);
    sections_ = std::move(sections);
    font_ = font;
    worker_.SetLastError({});
}

void NewsTicker::Rescale(Rect area, HFONT font) {
    area_ = area;
    font_ = font;
    if (band_) {
        band_->Place(area, font);
    }
}

void NewsTicker::Start() {
    if (started_) {
        return;
    }
    // Set before the address check, so a start with an empty address also uses up the single
    // attempt.
    started_ = true;
    if (address_.empty()) {
        // The settings file turned the ticker off: no thread, no connection attempt.
        worker_.SetLastError(kTickerDownloadFailed);
        return;
    }
    InitDownloads();
    // Runs on the worker's thread. The lock is released before posting, and the message carries no
    // data: the items wait in arrived_.
    worker_.Start(address_, TickerDownloadOptions{}, [this](TickerItems items) {
        {
            const std::lock_guard lock(mutex_);
            arrived_ = std::move(items);
        }
        PostMessageW(window_, arrivedMessage_, 0, 0);
    });
}

void NewsTicker::OnItemsArrived() {
    std::optional<TickerItems> items;
    {
        const std::lock_guard lock(mutex_);
        // Swapping empties arrived_, so a repeated message finds nothing to do.
        items.swap(arrived_);
    }
    // A band whose window is already gone still occupies band_, so no second one is made.
    if (!items || band_) {
        return;
    }
    if (window_ == nullptr || !IsWindow(window_)) {
        worker_.SetLastError(kTickerNoParent);
        return;
    }
    if (area_.Width() <= 0 || area_.Height() <= 0) {
        worker_.SetLastError(kTickerNoRectangle);
        return;
    }
    // Built in place because NewsBand cannot be copied and its window is created with the object's
    // address.
    band_.emplace(std::move(*items), sections_, font_, [] { return std::time(nullptr); });
    if (!band_->Create(window_, area_)) {
        band_.reset();
        worker_.SetLastError(kTickerNoBand);
    }
}

}  // namespace zibbo::win32
