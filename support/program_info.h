#pragma once

// The program's name, version and the web addresses it opens. The hosts are build settings
// (ZIBBO_PORTAL_HOST, ZIBBO_MAKER_HOST); every page is opened over HTTPS.

#include <string>
#include <string_view>

#include "zibbo_version.h"

namespace zibbo {

inline constexpr std::string_view kProductName = "Blorp Zibbo";
/// "Blorp Zibbo 2.4 - Pogo Version", with the numbers of CMake's project(VERSION).
inline constexpr std::string_view kMainWindowTitle = ZIBBO_WINDOW_TITLE;
/// "2.4 (2.4.0.0)": the version and the four numbers of the Windows version block.
inline constexpr std::string_view kProgramVersion =
    ZIBBO_VERSION_SHORT " (" ZIBBO_VERSION_QUAD_TEXT ")";

/// The game portal's host, for the room pages.
std::string_view PortalHost();
/// The maker's web-site host.
std::string_view MakerHost();

std::string MakerHomeUrl();
/// The maker's contact page, also offered by the bug-report window.
std::string MakerContactUrl();
std::string FeatureRequestUrl();
std::string ForumUrl();
/// The address the about box shows for the contact link.
std::string MakerSupportEmail();

}  // namespace zibbo
