/*
 * Gives each DownloadFailure a short English phrase. The switch has no default label, so compilers
 * that check enum switches can warn when a new value lacks a case; kOther and values outside the
 * enum end at "failed".
 */
#include "ticker/ticker_download.h"

namespace zibbo {

const char* DownloadFailureName(DownloadFailure failure) {
    switch (failure) {
        case DownloadFailure::kNone:
            return "none";
        case DownloadFailure::kBadAddress:
            return "bad address";
        case DownloadFailure::kConnect:
            return "no connection";
        case DownloadFailure::kTls:
            return "secure channel refused";
        case DownloadFailure::kHttpStatus:
            return "error status";
        case DownloadFailure::kTooLarge:
            return "too large";
        case DownloadFailure::kTimeout:
            return "timed out";
        case DownloadFailure::kCancelled:
            return "cancelled";
        case DownloadFailure::kOther:
            break;
    }
    return "failed";
}

}  // namespace zibbo
