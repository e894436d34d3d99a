// The host cipher of the database password.
#include "platform/crypto/krypto.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// The stored value checked below was enciphered under exactly this text, so another key here
// breaks that test. The wrong-key test also relies on the final 1 and on the lower-case letters.
const QString kKlucz = QStringLiteral("3f2504e0-4f89-41d3-9a0c-0305e82c3301");

TEST(Krypto, SzyfrujeIOdszyfrowujeRozneHasla) {
    const QString hasla[] = {
        QStringLiteral("Zażółć gęślą jaźń"), QString(), QStringLiteral("a"),
        QStringLiteral("P@ss;word=\"x\" <&> ŁÓDŹ"), QString(1000, QLatin1Char('x')),
    };
    for (const QString& haslo : hasla) {
        const QString szyfr = krypto::zaszyfrujHaslo(haslo, kKlucz);
        // Base64 turns each started group of 3 bytes into 4 characters. The length is counted in
        // UTF-8 bytes, not characters: "a" gives 12 + 1 + 16 = 29 bytes, and (29 + 2) / 3 * 4 =
        // 40.
        const int bajty = krypto::kDlugoscNonce + int(haslo.toUtf8().size()) + krypto::kDlugoscZnacznika;
        EXPECT_EQ(szyfr.size(), (bajty + 2) / 3 * 4) << haslo.toStdString();
        // An empty password must come back as an empty string, not as nullopt, which stands for
        // failure.
        EXPECT_EQ(krypto::odszyfrujHaslo(szyfr, kKlucz), haslo) << haslo.toStdString();
    }
}

TEST(Krypto, KazdeSzyfrowanieMaNowyNonce) {
    const QString a = krypto::zaszyfrujHaslo(QStringLiteral("hasło"), kKlucz);
    const QString b = krypto::zaszyfrujHaslo(QStringLiteral("hasło"), kKlucz);
    EXPECT_NE(a, b);
    // Different texts alone would not show where they differ; the nonce is the first 12 decoded
    // bytes, so those are compared.
    EXPECT_NE(QByteArray::fromBase64(a.toLatin1()).left(12), QByteArray::fromBase64(b.toLatin1()).left(12));
}

// A value enciphered independently from the documented algorithm (PBKDF2-HMAC-SHA256 with the
// fixed salt and count, AES-256-GCM, nonce 01..0c): stored passwords stay readable.
TEST(Krypto, OdczytujeWartoscZapisanaWedlugOpisuFormatu) {
    // A round trip would still pass if both directions changed their format together; this fixed
    // text would not.
    const QString zapisane =
        QStringLiteral("AQIDBAUGBwgJCgsMDUobEZk4vT9T2lKjfBvlae8wSW83qhrIiXf1OzFyUWsTKRSs401USo14NzmiwaKp");
    EXPECT_EQ(krypto::odszyfrujHaslo(zapisane, kKlucz), QStringLiteral("Zażółć-gęślą-jaźń 2025!"));
    // Surrounding blanks, as an attribute may carry them, do not matter.
    EXPECT_EQ(krypto::odszyfrujHaslo(QStringLiteral("  ") + zapisane + QStringLiteral("\n"), kKlucz),
              QStringLiteral("Zażółć-gęślą-jaźń 2025!"));
}

TEST(Krypto, ZlyKluczNieOdszyfrowuje) {
    const QString szyfr = krypto::zaszyfrujHaslo(QStringLiteral("tajne"), kKlucz);
    QString innyKlucz = kKlucz;
    // Index 35 is the last of the 36 characters, so the keys differ by a single digit.
    innyKlucz[35] = QLatin1Char('2');
    // The key counts as exact text: the same GUID in capitals or in braces is a different key.
    for (const QString& k : {innyKlucz, kKlucz.toUpper(), QString(), QStringLiteral("{") + kKlucz + QStringLiteral("}")})
        EXPECT_EQ(krypto::odszyfrujHaslo(szyfr, k), std::nullopt) << k.toStdString();
}

TEST(Krypto, KazdyZmienionyBitJestWykryty) {
    const QByteArray dane =
        QByteArray::fromBase64(krypto::zaszyfrujHaslo(QStringLiteral("hasło"), kKlucz).toLatin1());
    // Nonce, ciphertext and tag: every byte is covered by the tag.
    for (int i = 0; i < dane.size(); ++i) {
        QByteArray zmienione = dane;
        // "hasło" takes 6 bytes in UTF-8, so 34 bytes are tried, each with its lowest bit flipped
        // in a fresh copy.
        zmienione[i] = char(zmienione[i] ^ 0x01);
        EXPECT_EQ(krypto::odszyfrujHaslo(QString::fromLatin1(zmienione.toBase64()), kKlucz), std::nullopt)
            << "bajt " << i;
    }
    // Cut short or lengthened.
    EXPECT_EQ(krypto::odszyfrujHaslo(QString::fromLatin1(dane.chopped(1).toBase64()), kKlucz), std::nullopt);
    // At 33 and 35 bytes, both variants still exceed the 28 bytes of nonce and tag, so a minimum
    // length cannot be what rejects them.
    EXPECT_EQ(krypto::odszyfrujHaslo(QString::fromLatin1((dane + 'x').toBase64()), kKlucz), std::nullopt);
}

TEST(Krypto, NiepoprawnyTekstDajeBrakWyniku) {
    // The last entry is the readable stored value from above with one letter replaced by #.
    const QString przypadki[] = {
        QString(),
        QStringLiteral("to nie jest base64!"),
        QStringLiteral("AAAA"),                                          // 3 bytes
        QString::fromLatin1(QByteArray(27, '\0').toBase64()),           // one byte short of nonce + tag
        QString::fromLatin1(QByteArray(28, '\x5a').toBase64()),         // long enough, no valid tag
        QStringLiteral("AQIDBAUGBwgJCgsMDUobEZk4vT9T2lKjfBvlae8wSW83qhrIiXf1OzFyUWsTKRSs401USo14Nzmi#aKp"),
    };
    for (const QString& p : przypadki) EXPECT_EQ(krypto::odszyfrujHaslo(p, kKlucz), std::nullopt) << p.toStdString();
}

TEST(Krypto, NowyKluczKonfiguracjiMaPostacGuid) {
    // Lower case and no braces matter because the key is compared as exact text. The fixed 4 and
    // the [89ab] are the version and variant digits of a random UUID.
    const QRegularExpression guid(QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"));
    const QString a = krypto::nowyKluczKonfiguracji(), b = krypto::nowyKluczKonfiguracji();
    // In this pattern $ would also match before a final newline; the exact length rules that out.
    EXPECT_EQ(a.size(), 36);
    EXPECT_TRUE(guid.match(a).hasMatch()) << a.toStdString();
    EXPECT_NE(a, b);
}

}  // namespace
