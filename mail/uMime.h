// One outgoing e-mail as the bytes the SMTP server receives (RFC 5322, CRLF line ends), built
// with GMime.
//
// Layout of the message:
//   multipart/related; charset=UTF-8; type="multipart/alternative"
//     multipart/alternative
//       text/html; charset=UTF-8, base64          the body
//     image/png, Content-ID <logo_small>, inline  the office logo, when its file exists
//     <type by extension>, Content-ID <plikN>     each attachment, N counting from 0
//
// Subject and display names that are not short plain ASCII are RFC 2047 encoded words (UTF-8,
// "B"), folded so that no header line passes 76 characters;
// attachment names with letters outside ASCII are RFC 2231 parameters. Blind-copy addresses go
// to the envelope only: a Bcc header would show every recipient the blind copies.
//
// A subject whose encoded header would pass RFC 5322's 998 characters is refused. Only regular
// files are read as the logo and attachments.
//
// Every file is read once, here, with its size checked; an attachment that is missing or cannot
// be read stops the message with a Polish error, so that a client never receives a notice
// without the document it announces. A logo path whose file does not exist leaves the logo out
// (the logo is decoration, the body still reads), but a logo that exists and cannot be read is an
// error as well.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace tavik {

struct TAdresat {
    QString Nazwa;   // display name, may be empty
    QString Adres;   // the address, ASCII
};

// What one message holds, as the dispatcher assembles it.
struct TDaneWiadomosci {
    QString NadawcaNazwa;
    QString NadawcaAdres;
    QList<TAdresat> Do;       // To
    QStringList DW;           // Cc, addresses only
    QStringList UDW;          // Bcc, addresses only (envelope only)
    QString Temat;
    QString TrescHtml;        // the HTML body; it goes out as UTF-8
    QString Logo;             // path of the PNG logo, empty for none
    QStringList Zalaczniki;   // attachment paths in order
};

// The message ready for the SMTP session: its bytes and its envelope.
struct TWiadomoscMime {
    QByteArray Tresc;             // RFC 5322 bytes with CRLF line ends
    QByteArray Nadawca;           // MAIL FROM address
    QList<QByteArray> Odbiorcy;   // RCPT TO addresses: To, Cc, Bcc, each once
    bool ZLogo = false;           // whether the logo part was added
};

class TBudowaMime {
public:
    // Total size of the files of one message (logo and attachments): servers refuse far less,
    // and the whole message is held in memory while it is sent.
    static constexpr qint64 MAKS_ROZMIAR_PLIKOW = 50ll << 20;
    // The longest "Subject:" header, encoded, that a message may carry (RFC 5322's line limit).
    static constexpr qsizetype MAKS_DLUGOSC_TEMATU = 998;

    // Builds the message; on failure returns false and a Polish text in `blad` and `wynik` is
    // left empty.
    static bool Zbuduj(const TDaneWiadomosci& dane, TWiadomoscMime& wynik, QString& blad);

    // RFC 2047 encoded words ("=?UTF-8?B?...?="), each of 64 characters at most and cut only
    // between whole characters, joined by `odstep`. Plain printable ASCII of up to 60 characters
    // comes back unchanged.
    static QByteArray SlowaZakodowane(const QString& tekst, const QByteArray& odstep = "\r\n ");

    // The MIME type sent for an attachment, by its extension (application/octet-stream when the
    // extension is not known).
    static QByteArray TypPliku(const QString& sciezka);
};

}  // namespace tavik
