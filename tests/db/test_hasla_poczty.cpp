// The stored SMTP passwords: the protected form, the earlier forms still read, and what a missing
// or changed installation key does.
#include "db/uHaslaPoczty.h"

#include "platform/text/Cp1250.h"

#include <gtest/gtest.h>

using namespace tavik;

namespace {

// Two installation keys (32 bytes each, Base64), as [poczta] klucz of P7341.ini holds them.
const QString Klucz = QString::fromLatin1(QByteArray(32, '\x5a').toBase64());
// Equally well formed as the first key, 32 bytes in Base64, so a failure to open a value with it
// comes from the key not matching and not from a key that cannot be decoded.
const QString InnyKlucz = QString::fromLatin1(QByteArray(32, '\x17').toBase64());

TEST(HaslaPoczty, ProtectedPasswordsReadBackWithTheKeyAndHoldNothingReadable) {
    // The third password itself begins with the marker of the protected form. It must come back
    // whole, since the marker is looked for in the stored value and not in the decrypted text. The
    // others cover letters outside ASCII, blanks at the ends and a long value.
    const QString hasla[] = {QStringLiteral("tajne"), QStringLiteral("Zażółć gęślą jaźń 2025!"),
                             QStringLiteral("AESGCM1:udaje"), QStringLiteral(" spacje "), QString(300, QLatin1Char('x'))};
    for (const QString& haslo : hasla) {
        SCOPED_TRACE(haslo.toStdString());
        for (const THasloPoczty rodzaj : {THasloPoczty::PASS, THasloPoczty::password2}) {
            const QString zapisane = ChronHasloPoczty(haslo, Klucz);
            EXPECT_TRUE(zapisane.startsWith(QStringLiteral("AESGCM1:")));
            // Trimming makes the check stricter: for " spacje " it looks for the bare word, which
            // would also show up if the blanks had been stored apart from it.
            EXPECT_FALSE(zapisane.contains(haslo.trimmed()));
            // Catches a password that was merely encoded as Base64 behind the marker instead of
            // being encrypted.
            EXPECT_FALSE(zapisane.contains(QString::fromLatin1(haslo.toUtf8().toBase64())));
            // Plain ASCII, so the settings store keeps it byte for byte.
            EXPECT_TRUE(tekst::MiesciSieWCp1250(zapisane));
            EXPECT_NE(ChronHasloPoczty(haslo, Klucz), zapisane) << "every protection has a new nonce";
            // The kind of field is given only when reading. With the marker present, both kinds
            // must give the same result.
            const TOdczytaneHaslo h = CzytajHasloPoczty(zapisane, Klucz, rodzaj);
            EXPECT_EQ(h.Haslo, haslo);
            EXPECT_FALSE(h.DawnaPostac);
            EXPECT_FALSE(h.Nieczytelne);
        }
    }
}

TEST(HaslaPoczty, EarlierFormsAreReadAndMarkedForRewriting) {
    struct Przypadek {
        const char* opis;
        QString zapisane;
        THasloPoczty rodzaj;
        QString haslo;
        bool dawna;
        bool nieczytelne;
    };
    // The same stored text "dGFqbmU=" stands in two rows: read as PASS it is Base64 and gives
    // "tajne", read as password2 it is the password itself. The Windows-1250 row starts with byte
    // 0xBF, which cannot begin a UTF-8 character, so the decoded bytes have to be taken as
    // Windows-1250. An empty value is neither an earlier form nor unreadable.
    const Przypadek przypadki[] = {
        {"PASS in Base64", QStringLiteral("dGFqbmU="), THasloPoczty::PASS, QStringLiteral("tajne"), true, false},
        {"PASS in Base64 of UTF-8", QString::fromLatin1(QStringLiteral("hasło").toUtf8().toBase64()),
         THasloPoczty::PASS, QStringLiteral("hasło"), true, false},
        {"PASS in Base64 of Windows-1250", QString::fromLatin1(tekst::DoCp1250(QStringLiteral("żółw")).toBase64()),
         THasloPoczty::PASS, QStringLiteral("żółw"), true, false},
        {"PASS that is not Base64", QStringLiteral("tajne!"), THasloPoczty::PASS, QString(), false, true},
        {"password2 in plain text", QStringLiteral("dGFqbmU="), THasloPoczty::password2, QStringLiteral("dGFqbmU="),
         true, false},
        {"password2 with blanks", QStringLiteral(" a b "), THasloPoczty::password2, QStringLiteral(" a b "), true,
         false},
        {"nothing stored", QString(), THasloPoczty::PASS, QString(), false, false},
        {"nothing stored", QString(), THasloPoczty::password2, QString(), false, false},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        // The earlier forms need no key.
        for (const QString& klucz : {Klucz, QString()}) {
            const TOdczytaneHaslo h = CzytajHasloPoczty(p.zapisane, klucz, p.rodzaj);
            EXPECT_EQ(h.Haslo, p.haslo);
            EXPECT_EQ(h.DawnaPostac, p.dawna);
            EXPECT_EQ(h.Nieczytelne, p.nieczytelne);
        }
    }
}

TEST(HaslaPoczty, AProtectedValueThatTheKeyCannotOpenIsUnreadableNeverTakenForAnEarlierForm) {
    const QString zapisane = ChronHasloPoczty(QStringLiteral("tajne"), Klucz);
    QString zmienione = zapisane;
    // Replaces one character near the end, turning 'A' into 'B' and anything else into 'A', so the
    // text always changes while its marker and length stay the same.
    zmienione[zmienione.size() - 3] = zmienione[zmienione.size() - 3] == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A');
    const struct {
        const char* opis;
        QString zapisane, klucz;
    } przypadki[] = {
        {"no key", zapisane, QString()},
        {"another key", zapisane, InnyKlucz},
        {"a key that is not 32 bytes", zapisane, QString::fromLatin1(QByteArray(16, 'k').toBase64())},
        {"an altered value", zmienione, Klucz},
        {"a cut value", zapisane.left(20), Klucz},
    };
    // The cut value keeps 20 characters: the 8 of "AESGCM1:" and 12 of what follows. It is still
    // recognised as protected and must be reported as unreadable.
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        // password2 is the telling kind here: its earlier form is plain text, so falling back to
        // it would return the encrypted text as if it were the password.
        for (const THasloPoczty rodzaj : {THasloPoczty::PASS, THasloPoczty::password2}) {
            const TOdczytaneHaslo h = CzytajHasloPoczty(p.zapisane, p.klucz, rodzaj);
            EXPECT_TRUE(h.Nieczytelne);
            EXPECT_TRUE(h.Haslo.isEmpty());
            EXPECT_FALSE(h.DawnaPostac);
        }
    }
}

TEST(HaslaPoczty, WithoutAUsableKeyNothingIsProtectedAndTheMessageSaysWhy) {
    // The last key is valid Base64 but one byte short of the 32 needed, so decoding alone is not
    // enough to accept a key.
    for (const QString& klucz : {QString(), QStringLiteral("nie-base64!"), QString::fromLatin1(QByteArray(31, 'k').toBase64())}) {
        SCOPED_TRACE(klucz.toStdString());
        try {
            ChronHasloPoczty(QStringLiteral("tajne"), klucz);
            ADD_FAILURE() << "protected without a key";
        } catch (const TBrakKluczaHasel& e) {
            // The message is read as UTF-8 and has to name both the settings file and its section,
            // so that the user knows where the key belongs.
            const QString tekst = QString::fromUtf8(e.what());
            EXPECT_TRUE(tekst.contains(QStringLiteral("P7341.ini"))) << e.what();
            EXPECT_TRUE(tekst.contains(QStringLiteral("[poczta]"))) << e.what();
        }
        // An empty password needs no key.
        EXPECT_EQ(ChronHasloPoczty(QString(), klucz), QString());
    }
}

}  // namespace
