// The host's cipher of the database password (attribute DATABASE_PASSWORD of config.xml).
//
// Algorithm: AES-256-GCM (OpenSSL EVP).
//   key    = PBKDF2-HMAC-SHA256(password = UTF-8 bytes of the configuration key text, exactly as
//            given, salt = kSol, iterations = kIteracje, 32 bytes)
//   nonce  = 12 random bytes, new for every encryption
//   stored = Base64 (standard alphabet, with padding) of  nonce | ciphertext | 16-byte tag
// The plaintext is the UTF-8 text of the password; no additional authenticated data.
//
// The configuration key is a random GUID text of 36 characters ("8c1f…-…"), one per
// installation, kept in the deployment settings; it carries the secret, so the iteration count
// only adds a modest cost to guessing and keeps deciphering at start-up cheap.
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace krypto {

// Fixed salt of the key derivation (16 bytes, ASCII).
inline constexpr char kSol[] = "BrevikQ7-Config1";
inline constexpr int kIteracje = 20000;
inline constexpr int kDlugoscNonce = 12;
inline constexpr int kDlugoscZnacznika = 16;

// Enciphers the password with the configuration key; returns the Base64 text to store.
// Throws std::runtime_error only when OpenSSL itself fails (no random bytes, no cipher).
QString zaszyfrujHaslo(const QString& haslo, const QString& klucz);

// Deciphers the stored Base64 text. std::nullopt when the text is not valid Base64, too short
// to hold nonce and tag, or fails authentication (wrong key, altered text).
std::optional<QString> odszyfrujHaslo(const QString& base64, const QString& klucz);

// A new random configuration key: a version-4 GUID as 36 lower-case characters without braces.
QString nowyKluczKonfiguracji();

// AES-256-GCM with a raw 32-byte key, for secrets the module keeps itself.
//   result = nonce (12 random bytes, new every time) | ciphertext | 16-byte tag
// Throws std::invalid_argument for a key that is not 32 bytes and std::runtime_error when
// OpenSSL itself fails.
inline constexpr int kDlugoscKluczaAes = 32;
QByteArray zaszyfrujAesGcm(const QByteArray& jawny, const QByteArray& klucz);
// std::nullopt when the data is too short, the key is not 32 bytes or the tag does not match
// (wrong key, altered data).
std::optional<QByteArray> odszyfrujAesGcm(const QByteArray& dane, const QByteArray& klucz);
// 32 random bytes from OpenSSL's generator.
QByteArray nowyKluczAes();

}  // namespace krypto
