// Constants shared by the whole module.
#pragma once

#include <QString>
#include <QStringList>

namespace tavik {

// "major.minor" of the main library's file version; empty when the library carries none.
QString WersjaTekst();
// The same rule for any "a.b.c.d" file version text (empty in, empty out).
QString WersjaZWersjiPliku(const QString& wersjaPliku);
// Every window's caption: what the window is about, then the module and its version,
// "<co> - Tavik <version>" ("<co> - Tavik" without a version).
QString PodpisOkna(const QString& co);

extern const QString OpisModulu;           // "Narzędzie dla księgowej. "
extern const QString HistoriaWersji;       // release notes, "[3.33] ..." first, CR LF lines
extern const QStringList NazwyMiesiecy;    // index 0 = January
extern const QStringList RodzajeKsiegowosci;  // values 0..2 of RODZAJ_FK
extern const QStringList StatusyDokumentow;   // values 0..5 of DOK_DOSTARCZONE
extern const QStringList StatusyWynagrodzen;  // values 0..3 of WYN_STATUS

}  // namespace tavik
