// The sent-mail register below its window: the log of every user's sent messages newest first,
// one logged message made ready to be shown again, and the purge of the log up to a day.
#pragma once

#include "ledger/UInfoFirmy.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace tavik {

class TPolaczenie;
class TParametry;

// A logged message as the preview shows it.
struct TMailZLogu {
    QString Tresc;  // the body as it was sent (logo tag still in it)
    QString AdresDo;
    QString Temat;
    QStringList Zalaczniki;  // paths in the order they were attached
};

class TWyslaneMaile {
public:
    TWyslaneMaile(TPolaczenie& polaczenie, TParametry& parametry);

    // The whole log, newest first: id, FIRMA, UDZIALOWIEC, DATA_WYSLANIA, UZYTKOWNIK,
    // TYP_MAILA, ADRES_EMAIL_DO, TEMAT, TERESC, ZALACZNIKI. Database errors are thrown.
    TZbiorWierszy Otworz();

    // A row of what Otworz returned (an index outside it gives an empty message).
    static TMailZLogu Mail(const TZbiorWierszy& log, int wiersz);

    // The messages of `log` whose company, recipient address or subject holds `szukaj` (letter
    // case ignored; an empty text holds everywhere) and that were sent from `od` to `doDnia`,
    // both days included (a null day sets no bound); in the log's order.
    static TZbiorWierszy Filtruj(const TZbiorWierszy& log, const QString& szukaj, const QDate& od,
                                 const QDate& doDnia);

    // The attachment list as the log keeps it ("path; " for each) split back into its paths.
    static QStringList RozdzielZalaczniki(const QString& zalaczniki);

    // The current user's logo file (the setting as it is now, not as it was at sending).
    QString Logo();

    // Only administrators purge the log.
    bool MozeUsuwac() const;

    // The first moment the purge up to `doDnia` keeps: the start of the next day.
    static QDateTime GranicaUsuwania(const QDate& doDnia);
    // Deletes every message (of all users) sent up to the end of `doDnia`. False, and the log
    // unchanged, when the delete fails; a non-administrator deletes nothing.
    bool Usun(const QDate& doDnia);

private:
    TPolaczenie& polaczenie_;
    TParametry& parametry_;
};

// The texts of the mail kinds in the log: 0 "Wiadomość", 1 "ZUS", 2 "PODATEK", 3 "VAT".
extern const QStringList TypyMaili;

}  // namespace tavik
