#pragma once

// The program's name, version and the web addresses it opens. The version is the build's (project()
// in the top-level CMakeLists.txt), the hosts are build settings (ZIBBO_PORTAL_HOST,
// ZIBBO_MAKER_HOST); every page is opened over HTTPS.

#include <string>
#include <string_view>

#include "version/program_version.h"

namespace zibbo {

inline constexpr std::string_view kProductName = "Blorp Zibbo";
inline constexpr std::string_view kMainWindowTitle =
    "Blorp Zibbo " ZIBBO_VERSION_SHORT " - Pogo Version";
/// The about box's product and version line.
inline constexpr std::string_view kAboutVersionLine =
    "Blorp Zibbo " ZIBBO_VERSION_SHORT " - Pogo version";
/// The version a bug report names: the shown version and the executable's file version.
inline constexpr std::string_view kProgramVersion = ZIBBO_VERSION_SHORT " (" ZIBBO_FILE_VERSION ")";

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

/// The about box's legal warning and trademark notice, made once for the run; both shells' boxes
/// show them.
const std::string& AboutLegalNotice();
const std::string& AboutTrademarkNotice();

}  // namespace zibbo
