/*
 * Finds modules through their registration libraries and loads their main libraries. Each
 * registration library fills a raw record, from which the flag, name and path are decoded; the
 * path is then resolved against the module folder. Loading a main library is a separate step that
 * looks up its entry point, which can then be called for module objects.
 */
#include "hostsim/program/TModulyHosta.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

#include <dlfcn.h>
#include <iconv.h>

namespace q7host {

namespace {

QString ostatniBladDl() {
    // dlerror also clears the message, so this must run right after the failed call and only once
    // per failure.
    const char* tekst = dlerror();
    return tekst ? QString::fromLocal8Bit(tekst) : QStringLiteral("nieznany błąd");
}

QString zWindows1250(const QByteArray& bajty) {
    if (bajty.isEmpty()) return QString();
    iconv_t cd = iconv_open("UTF-8", "WINDOWS-1250");
    if (cd == iconv_t(-1)) return QString::fromLatin1(bajty);
    // Four output bytes per input byte is the longest UTF-8 sequence, so the converted text always
    // fits.
    QByteArray wynik(bajty.size() * 4, Qt::Uninitialized);
    char* we = const_cast<char*>(bajty.constData());
    size_t ileWe = size_t(bajty.size());
    char* wy = wynik.data();
    size_t ileWy = size_t(wynik.size());
    while (ileWe > 0) {
        // On failure iconv has already moved the pointers past what it converted, so the loop
        // resumes at the bad byte: 'A', 0x81, 'B' becomes "A?B".
        if (iconv(cd, &we, &ileWe, &wy, &ileWy) != size_t(-1)) break;
        // A byte without a character in the code page (0x81, 0x83, ...): shown as '?'.
        if (ileWy == 0) break;
        *wy++ = '?';
        --ileWy;
        ++we;
        --ileWe;
    }
    iconv_close(cd);
    // `ileWy` now counts the unused bytes; cutting them off leaves just the text written.
    wynik.resize(wynik.size() - int(ileWy));
    return QString::fromUtf8(wynik);
}

}  // namespace

QString CzytajTekstRekordu(const QByteArray& rekord, int offset, int rozmiarPola) {
    if (offset < 0 || offset >= rekord.size()) return QString();
    // Read as unsigned, since a length above 127 could otherwise turn negative.
    int dlugosc = static_cast<unsigned char>(rekord[offset]);
    // The length byte is not relied on alone: the field and the end of the record also limit it.
    // In a 1024-byte record, offset 1000, length 165 and a field of 51 give min(165, 50, 23) = 23.
    dlugosc = std::min({dlugosc, rozmiarPola - 1, int(rekord.size()) - offset - 1});
    return zWindows1250(rekord.mid(offset + 1, dlugosc));
}

QString RozwiazSciezke(const QString& folderModulow, const QString& sciezka) {
    QString s = sciezka;
    // Done before the absolute-path test so that both separators are treated alike: "sub\x.so"
    // under /m becomes /m/sub/x.so.
    s.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (QDir::isAbsolutePath(s)) return QDir::cleanPath(s);
    return QDir::cleanPath(QDir(folderModulow).absoluteFilePath(s));
}

Rejestracja ZarejestrujModuly(const QString& folderModulow) {
    Rejestracja wynik;
    const QDir folder(folderModulow);
    if (!folder.exists()) return wynik;
    const QFileInfoList pliki =
        folder.entryInfoList({QStringLiteral("*.so")}, QDir::Files | QDir::Hidden, QDir::Name);
    for (const QFileInfo& plik : pliki) {
        const QString sciezka = plik.absoluteFilePath();
        // RTLD_NOW makes unresolved functions fail here instead of during a later call; RTLD_LOCAL
        // keeps one library's symbols from satisfying another's.
        void* uchwyt = dlopen(QFile::encodeName(sciezka).constData(), RTLD_NOW | RTLD_LOCAL);
        if (!uchwyt) {
            wynik.bledy << QStringLiteral("Nie można załadować biblioteki %1: %2")
                               .arg(sciezka, ostatniBladDl());
            continue;
        }
        auto registrate = reinterpret_cast<q7::RegistrateFn>(dlsym(uchwyt, q7::RegistrateSymbol));
        if (!registrate) {
            // A library without the registration entry is not a module's registration library.
            dlclose(uchwyt);
            continue;
        }
        ZarejestrowanyModul modul;
        modul.bibliotekaRejestracji = sciezka;
        modul.rekord = QByteArray(RozmiarRekordu, char(WzorRekordu));
        registrate(reinterpret_cast<unsigned char*>(modul.rekord.data()));
        namespace r = q7::rejestracja;
        modul.flaga = static_cast<unsigned char>(modul.rekord[r::OffsetFlagi]);
        modul.nazwa = CzytajTekstRekordu(modul.rekord, r::OffsetNazwy, r::RozmiarNazwy);
        modul.sciezka = CzytajTekstRekordu(modul.rekord, r::OffsetSciezki, r::RozmiarSciezki);
        // An untouched length byte reads as 165, not as an empty path, so the flag still holding
        // the pattern is what reveals an unfilled record. A module therefore cannot use 0xA5 as
        // its flag.
        if (modul.flaga == WzorRekordu || modul.sciezka.isEmpty()) {
            wynik.bledy << QStringLiteral("Biblioteka %1 nie wypełniła rekordu rejestracji "
                                          "(brak ścieżki biblioteki głównej)")
                               .arg(sciezka);
            continue;
        }
        modul.sciezkaPelna = RozwiazSciezke(folderModulow, modul.sciezka);
        wynik.moduly.push_back(std::move(modul));
    }
    return wynik;
}

TBibliotekaModulu TBibliotekaModulu::Zaladuj(const QString& sciezka, QString* blad) {
    TBibliotekaModulu wynik;
    // Never closed: a module may leave exit handlers or Qt objects behind that outlive the run.
    void* uchwyt = dlopen(QFile::encodeName(sciezka).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!uchwyt) {
        if (blad)
            *blad = QStringLiteral("Nie można załadować biblioteki głównej modułu %1: %2")
                        .arg(sciezka, ostatniBladDl());
        return wynik;
    }
    wynik.run_ = reinterpret_cast<q7::RunFn>(dlsym(uchwyt, q7::RunSymbol));
    // `blad` may be null; the result then reports the failure only through `zaladowana()`.
    if (!wynik.run_ && blad)
        *blad = QStringLiteral("Biblioteka %1 nie eksportuje punktu wejścia %2")
                    .arg(sciezka, QString::fromLatin1(q7::RunSymbol));
    return wynik;
}

q7::IQ7Wtyczka* TBibliotekaModulu::UtworzModul() const {
    if (!run_) return nullptr;
    // Starts null so that a Run that leaves the slot alone yields nullptr.
    q7::IQ7Wtyczka* slot = nullptr;
    run_(&slot);
    return slot;
}

}  // namespace q7host
