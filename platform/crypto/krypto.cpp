/*
 * Seals and opens byte strings with AES-256-GCM through OpenSSL's EVP calls, in one shared layout
 * of nonce, ciphertext and tag. Password text takes a longer path: the configuration key goes
 * through PBKDF2 and the result is carried as Base64, while callers with a raw key reach the same
 * two internal routines after a length check. Nothing is kept between calls, as each run makes its
 * own cipher context. Failures while encrypting throw; data that cannot be decrypted comes back as
 * std::nullopt.
 */
#include "platform/crypto/krypto.h"

#include <QUuid>

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <array>
#include <memory>
#include <stdexcept>

namespace krypto {
namespace {

// The internal routines take the key as a bare pointer and AES-256 reads 32 bytes from it, so this
// length cannot be changed alone.
constexpr int kDlugoscKlucza = 32;
using Klucz = std::array<unsigned char, kDlugoscKlucza>;

struct UsunKontekst {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using Kontekst = std::unique_ptr<EVP_CIPHER_CTX, UsunKontekst>;

Klucz wyprowadzKlucz(const QString& klucz) {
    const QByteArray tekst = klucz.toUtf8();
    Klucz wynik{};
    // sizeof kSol - 1 leaves out the literal's closing zero: 17 - 1 = 16 bytes of salt. Another
    // salt, iteration count or hash gives another key, and texts stored earlier would no longer
    // decrypt.
    if (PKCS5_PBKDF2_HMAC(tekst.constData(), int(tekst.size()),
                          reinterpret_cast<const unsigned char*>(kSol), int(sizeof kSol - 1),
                          kIteracje, EVP_sha256(), kDlugoscKlucza, wynik.data()) != 1)
        throw std::runtime_error("PBKDF2 failed");
    return wynik;
}

Kontekst nowyKontekst() {
    Kontekst ctx(EVP_CIPHER_CTX_new());
    if (!ctx) throw std::runtime_error("EVP_CIPHER_CTX_new failed");
    return ctx;
}

auto bajty(QByteArray& b) { return reinterpret_cast<unsigned char*>(b.data()); }
auto bajty(const QByteArray& b) { return reinterpret_cast<const unsigned char*>(b.constData()); }

QByteArray szyfruj(const unsigned char* k, const QByteArray& jawny) {
    // GCM adds no padding, so the size is known beforehand: 10 bytes of plaintext give 12 + 10 +
    // 16 = 38, with the ciphertext at offset 12 and the tag at 22.
    QByteArray wynik(kDlugoscNonce + jawny.size() + kDlugoscZnacznika, '\0');
    unsigned char* nonce = bajty(wynik);
    unsigned char* szyfr = nonce + kDlugoscNonce;
    unsigned char* znacznik = szyfr + jawny.size();
    if (RAND_bytes(nonce, kDlugoscNonce) != 1) throw std::runtime_error("RAND_bytes failed");

    Kontekst ctx = nowyKontekst();
    int dl = 0;
    // The cipher is set first without a key, because the nonce length must be fixed before the
    // nonce is handed over. The tag exists only after EVP_EncryptFinal_ex, hence its place at the
    // end.
    if (EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kDlugoscNonce, nullptr) != 1 ||
        EVP_EncryptInit_ex(ctx.get(), nullptr, nullptr, k, nonce) != 1 ||
        EVP_EncryptUpdate(ctx.get(), szyfr, &dl, bajty(jawny), int(jawny.size())) != 1 ||
        EVP_EncryptFinal_ex(ctx.get(), szyfr + dl, &dl) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kDlugoscZnacznika, znacznik) != 1)
        throw std::runtime_error("AES-256-GCM encryption failed");
    return wynik;
}

std::optional<QByteArray> odszyfruj(const unsigned char* k, const QByteArray& dane) {
    // Keeps the length below from going negative. Exactly 28 bytes pass and stand for an empty
    // plaintext.
    if (dane.size() < kDlugoscNonce + kDlugoscZnacznika) return std::nullopt;
    const qsizetype dlSzyfru = dane.size() - kDlugoscNonce - kDlugoscZnacznika;
    const unsigned char* nonce = bajty(dane);
    const unsigned char* szyfr = nonce + kDlugoscNonce;
    QByteArray znacznik = dane.right(kDlugoscZnacznika);

    // Filled before the tag has been compared, so these bytes may leave the function only after
    // EVP_DecryptFinal_ex succeeds.
    QByteArray jawny(dlSzyfru, '\0');
    Kontekst ctx = nowyKontekst();
    int dl = 0;
    if (EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kDlugoscNonce, nullptr) != 1 ||
        EVP_DecryptInit_ex(ctx.get(), nullptr, nullptr, k, nonce) != 1 ||
        EVP_DecryptUpdate(ctx.get(), bajty(jawny), &dl, szyfr, int(dlSzyfru)) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kDlugoscZnacznika,
                            znacznik.data()) != 1)
        return std::nullopt;
    // The tag is checked here: a wrong key or any altered byte fails.
    if (EVP_DecryptFinal_ex(ctx.get(), bajty(jawny) + dl, &dl) != 1) return std::nullopt;
    return jawny;
}

}  // namespace

QString zaszyfrujHaslo(const QString& haslo, const QString& klucz) {
    const Klucz k = wyprowadzKlucz(klucz);
    return QString::fromLatin1(szyfruj(k.data(), haslo.toUtf8()).toBase64());
}

std::optional<QString> odszyfrujHaslo(const QString& base64, const QString& klucz) {
    const auto dekod = QByteArray::fromBase64Encoding(base64.trimmed().toLatin1(),
                                                      QByteArray::AbortOnBase64DecodingErrors);
    // Checked before the key is derived, so unusable text does not cost a full PBKDF2 run.
    if (!dekod || dekod.decoded.size() < kDlugoscNonce + kDlugoscZnacznika) return std::nullopt;
    const Klucz k = wyprowadzKlucz(klucz);
    const auto jawny = odszyfruj(k.data(), dekod.decoded);
    if (!jawny) return std::nullopt;
    return QString::fromUtf8(*jawny);
}

QByteArray zaszyfrujAesGcm(const QByteArray& jawny, const QByteArray& klucz) {
    if (klucz.size() != kDlugoscKluczaAes) throw std::invalid_argument("AES-256 key must be 32 bytes");
    return szyfruj(bajty(klucz), jawny);
}

std::optional<QByteArray> odszyfrujAesGcm(const QByteArray& dane, const QByteArray& klucz) {
    if (klucz.size() != kDlugoscKluczaAes) return std::nullopt;
    return odszyfruj(bajty(klucz), dane);
}

QByteArray nowyKluczAes() {
    QByteArray k(kDlugoscKluczaAes, '\0');
    if (RAND_bytes(bajty(k), kDlugoscKluczaAes) != 1) throw std::runtime_error("RAND_bytes failed");
    return k;
}

QString nowyKluczKonfiguracji() {
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

}  // namespace krypto
