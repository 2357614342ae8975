/*
 * Derives the maker's page addresses and the support address from one host name, so changing that
 * build setting moves them together. Addresses are built anew at each call; the notices are built
 * once and handed out by reference.
 */
#include "support/program_info.h"

namespace zibbo {

std::string_view PortalHost() {
    return ZIBBO_PORTAL_HOST;
}

std::string_view MakerHost() {
    return ZIBBO_MAKER_HOST;
}

std::string MakerHomeUrl() {
    // The setting must be a bare host, as the scheme and the slash are added here.
    return "https://" + std::string(MakerHost()) + "/";
}

std::string MakerContactUrl() {
    return "https://" + std::string(MakerHost()) + "/contact-support.php";
}

std::string FeatureRequestUrl() {
    return "https://" + std::string(MakerHost()) + "/request-feature.php";
}

std::string ForumUrl() {
    return "https://" + std::string(MakerHost()) + "/forum/";
}

std::string MakerSupportEmail() {
    std::string host(MakerHost());
    if (host.rfind("www.", 0) == 0) {
        host.erase(0, 4);
    }
    return "support@" + host;
}

const std::string& AboutLegalNotice() {
    static const std::string text =
        "Warning: this program is protected by copyright law. Unauthorised copying or "
        "distribution of it, or of any part of it, is prosecuted.";
    return text;
}

const std::string& AboutTrademarkNotice() {
    static const std::string text =
        "Pogo, Yahoo! Games, MSN Games and Shockwave are registered trademarks of their "
        "respective owners. They are named here for identification only; Fenwright Software is "
        "not affiliated with them.";
    return text;
}

}  // namespace zibbo
