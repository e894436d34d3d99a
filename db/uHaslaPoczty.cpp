/*
 * Turns a mail password into the text kept in the settings store and back. ChronHasloPoczty
 * enciphers and puts the prefix in front; CzytajHasloPoczty looks for that prefix first and
 * otherwise reads the value in the earlier form of the given kind. A bad key is treated
 * differently in the two directions: writing throws, reading only marks the value as unreadable.
 * Nothing is kept between calls, so the key text is passed in and decoded each time it is needed.
 */
#include "db/uHaslaPoczty.h"

#include "platform/crypto/krypto.h"
#include "platform/text/Cp1250.h"

#include <QStringDecoder>

#include <optional>

namespace tavik {

namespace {

const QString Przedrostek = QStringLiteral("AESGCM1:");

std::optional<QByteArray> kluczZTekstu(const QString& tekst) {
    const auto dekod =
        QByteArray::fromBase64Encoding(tekst.trimmed().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    // The length test gives both callers one answer, nullopt, for a missing, malformed or wrongly
    // sized key.
    if (!dekod || dekod.decoded.size() != krypto::kDlugoscKluczaAes) return std::nullopt;
    return dekod.decoded;
}

// The earlier PASS: the password's bytes in Base64. Written by programs of either era, so UTF-8
// when the bytes are valid UTF-8, else Windows-1250.
std::optional<QString> zBase64(const QString& zapisane) {
    const auto dekod = QByteArray::fromBase64Encoding(zapisane.trimmed().toLatin1(),
                                                      QByteArray::AbortOnBase64DecodingErrors);
    if (!dekod) return std::nullopt;
    // Stateless makes a sequence cut off at the end count as an error, so the Windows-1250 reading
    // gets its turn. The single byte B9, for instance, is not valid UTF-8 and becomes "ą".
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString tekst = utf8(dekod.decoded);
    if (utf8.hasError()) tekst = tekst::ZCp1250(dekod.decoded);
    return tekst;
}

}  // namespace

TBrakKluczaHasel::TBrakKluczaHasel()
    : std::runtime_error(
          "Brak klucza szyfrowania haseł poczty w ustawieniach modułu (plik P7341.ini, sekcja [poczta], "
          "wpis \"klucz\"). Hasła serwera pocztowego nie mogą zostać zapisane. Zgłoś to administratorowi "
          "albo usuń hasła w zakładce \"Parametry e-mail\", aby zapisać pozostałe ustawienia.") {}

QString ChronHasloPoczty(const QString& haslo, const QString& kluczHasel) {
    if (haslo.isEmpty()) return QString();
    const auto klucz = kluczZTekstu(kluczHasel);
    if (!klucz) throw TBrakKluczaHasel();
    return Przedrostek + QString::fromLatin1(krypto::zaszyfrujAesGcm(haslo.toUtf8(), *klucz).toBase64());
}

TOdczytaneHaslo CzytajHasloPoczty(const QString& zapisane, const QString& kluczHasel, THasloPoczty rodzaj) {
    TOdczytaneHaslo wynik;
    if (zapisane.isEmpty()) return wynik;
    // The prefix holds a ':', which Base64 lacks: no earlier PASS starts with it.
    if (zapisane.startsWith(Przedrostek)) {
        const auto klucz = kluczZTekstu(kluczHasel);
        const auto dekod = QByteArray::fromBase64Encoding(zapisane.mid(Przedrostek.size()).toLatin1(),
                                                          QByteArray::AbortOnBase64DecodingErrors);
        // Stays empty in three cases that end alike: no usable key, damaged Base64, or text that
        // does not decipher.
        std::optional<QByteArray> jawny;
        if (klucz && dekod) jawny = krypto::odszyfrujAesGcm(dekod.decoded, *klucz);
        if (jawny)
            wynik.Haslo = QString::fromUtf8(*jawny);
        else
            wynik.Nieczytelne = true;
        return wynik;
    }
    // password2 is taken as it stands even when it looks like Base64, since plain text carries no
    // sign to test.
    wynik.DawnaPostac = true;
    if (rodzaj == THasloPoczty::password2) {
        wynik.Haslo = zapisane;
    } else if (auto haslo = zBase64(zapisane)) {
        wynik.Haslo = *haslo;
    } else {
        // Not Base64 either: no password can be told from it.
        wynik.DawnaPostac = false;
        wynik.Nieczytelne = true;
    }
    return wynik;
}

}  // namespace tavik
