#pragma once

// The tests' own certificate authority trusted in the wine prefix only, never in the Linux
// system's store: the WinHTTP download test and the trust-authority helper share it.

#include <windows.h>
// after windows.h, which it needs
#include <wincrypt.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace zibbo {

/// The current user's "Root" store (in wine, the prefix's registry), opened for a change that
/// reaches the registry when it closes, where the system's chain checks read it.
class RootStore {
  public:
    RootStore()
        : store_(CertOpenStore(CERT_STORE_PROV_SYSTEM_W, 0, 0, CERT_SYSTEM_STORE_CURRENT_USER,
                               L"Root")) {}
    ~RootStore() {
        if (store_ != nullptr) {
            CertCloseStore(store_, 0);
        }
    }
    RootStore(const RootStore&) = delete;
    RootStore& operator=(const RootStore&) = delete;
    HCERTSTORE get() const { return store_; }

  private:
    HCERTSTORE store_;
};

/// The test authority trusted in the current user's "Root" store while it lives. Windows itself
/// would ask the user before trusting it; wine does not.
class TrustedAuthority {
  public:
    explicit TrustedAuthority(const std::string& pemFile) {
        std::ifstream in(pemFile, std::ios::binary);
        const std::string pem((std::istreambuf_iterator<char>(in)), {});
        DWORD size = 0;
        if (pem.empty() ||
            !CryptStringToBinaryA(pem.c_str(), DWORD(pem.size()), CRYPT_STRING_BASE64HEADER,
                                  nullptr, &size, nullptr, nullptr)) {
            error_ = "cannot read the authority " + pemFile;
            return;
        }
        der_.resize(size);
        CryptStringToBinaryA(pem.c_str(), DWORD(pem.size()), CRYPT_STRING_BASE64HEADER, der_.data(),
                             &size, nullptr, nullptr);
        const RootStore root;
        if (root.get() == nullptr ||
            !CertAddEncodedCertificateToStore(root.get(), X509_ASN_ENCODING, der_.data(), size,
                                              CERT_STORE_ADD_REPLACE_EXISTING, nullptr)) {
            error_ =
                "cannot add the authority to the Root store: " + std::to_string(GetLastError());
        }
    }
    ~TrustedAuthority() {
        if (der_.empty()) {
            return;
        }
        const PCCERT_CONTEXT mine =
            CertCreateCertificateContext(X509_ASN_ENCODING, der_.data(), DWORD(der_.size()));
        const RootStore root;
        if (mine != nullptr && root.get() != nullptr) {
            const PCCERT_CONTEXT found = CertFindCertificateInStore(
                root.get(), X509_ASN_ENCODING, 0, CERT_FIND_EXISTING, mine, nullptr);
            if (found != nullptr) {
                CertDeleteCertificateFromStore(found);  // frees `found` too
            }
        }
        if (mine != nullptr) {
            CertFreeCertificateContext(mine);
        }
    }
    TrustedAuthority(const TrustedAuthority&) = delete;
    TrustedAuthority& operator=(const TrustedAuthority&) = delete;

    const std::string& Error() const { return error_; }
    /// Leaves the authority trusted after this object goes (a helper process adds it for a
    /// program's run and another takes it away again).
    void Keep() { der_.clear(); }

  private:
    std::vector<BYTE> der_;
    std::string error_;
};

}  // namespace zibbo
