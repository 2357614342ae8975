// trust-authority add|remove CA.pem: trusts the tests' certificate authority in the wine prefix's
// current-user "Root" store, or takes it away again, so that a program started in between (the
// news band's test starts blorp-zibbo.exe) downloads from the local HTTPS test server. Exit code
// 0 on success, 1 when the store refused, 2 on wrong usage.

#include <cstdio>
#include <cstring>

#include "tests/win32/trusted_authority.h"

int main(int argc, char** argv) {
    if (argc != 3 || (std::strcmp(argv[1], "add") != 0 && std::strcmp(argv[1], "remove") != 0)) {
        std::fputs("usage: trust-authority add|remove CA.pem\n", stderr);
        return 2;
    }
    // Adding replaces an equal certificate; the destructor takes it away unless kept.
    zibbo::TrustedAuthority authority(argv[2]);
    if (!authority.Error().empty()) {
        std::fprintf(stderr, "trust-authority: %s\n", authority.Error().c_str());
        return 1;
    }
    if (std::strcmp(argv[1], "add") == 0) {
        authority.Keep();
    }
    return 0;
}
