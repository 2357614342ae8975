#pragma once

namespace zibbo {

// The ticker's last-error texts. Nothing shows them to the user; a bug report includes the last
// one.
inline constexpr char kTickerDownloadFailed[] = "Failed to download ticker file";
/// Kept for the bug report's vocabulary: the body stays in memory, so there is no file to fail
/// opening.
inline constexpr char kTickerOpenFailed[] = "Failed to open ticker file";
inline constexpr char kTickerEmpty[] = "Ticker file is empty";
inline constexpr char kTickerNoParent[] = "Wrong resource ID or window handle";
inline constexpr char kTickerNoRectangle[] = "Failed to get size of the status bar";
inline constexpr char kTickerNoBand[] = "Failed to create ticker window";

}  // namespace zibbo
