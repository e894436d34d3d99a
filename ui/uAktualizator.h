// The update checker: a background thread that reads the maker's list of published module
// versions and, for a newer version of this module, offers it on a strip at the bottom of the
// main window, downloads the installer and, once the user agrees, starts it and closes the
// window.
//
// The thread never touches a widget: every change of the strip, every message and the final
// close are queued to the user-interface thread. While it runs it stands in front of the
// window's own close handling (an event filter on the close): a close first stops it, waits
// for it at most ten seconds and then lets the window close as it always does.
#pragma once

#include "platform/pobieranie/TPobieraczPlikow.h"
#include "ui/uPanelInfo.h"

#include <QPointer>
#include <QString>
#include <QThread>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>

namespace tavik {

// --- the feed, without a window ----------------------------------------------------------

// One row of the feed.
struct TWierszWersji {
    QString Wersja;
    QString Opis;
    QString Sciezka;
    QString DataPublikacji;
    QString Sha256;  // digest of the installer, hex; empty when the row carries none (then
                     // nothing is downloaded or started)
};

struct TWynikKanalu {
    bool Znaleziono = false;
    TWierszWersji Wiersz;
    QString Blad;  // the document could not be read
};

// The first row of the module `kod` in the feed document. Found only with its version, name,
// installer location and a valid publication date.
TWynikKanalu CzytajKanalWersji(const QByteArray& xml, const QString& kod);
// "yyyy-mm-dd" naming a real day.
bool PoprawnaDataPublikacji(const QString& data);
// Whether `zKanalu` ("major.minor", both numbers) is newer than `biezaca`.
bool NowszaWersja(const QString& biezaca, const QString& zKanalu);
// The feed's address on the server `serwer` ("https://host[:port]").
QString AdresKanalu(const QString& serwer);
// The installer's address for the feed's `SCIEZKA`; empty when it would leave the download
// folder of the same server.
QString AdresInstalatora(const QString& serwer, const QString& sciezka);
// The local file name: the last part of `SCIEZKA`; empty when it is no usable file name.
QString NazwaPlikuInstalatora(const QString& sciezka);
// Whether `hex` is a SHA-256 digest as the feed gives it: 64 hex digits, either case.
bool PoprawnaSuma(const QString& hex);
// Whether the file's SHA-256 is `hex`. The file is read only when it is a regular file
// reached without a symbolic link in its last part.
bool ZgodnaSuma(const QString& plik, const QString& hex);

// The folder downloads go to when the installation names none: below the user's cache folder.
QString DomyslnyKatalogPobierania();
// Makes `sciezka` a folder of this user alone (made with its parents when missing, its mode set
// to 0700) and opens it; a symbolic link, a file or another user's folder in its place is
// refused. The descriptor, or -1 with the reason in `blad`.
int OtworzKatalogPrywatny(const QString& sciezka, QString* blad);

// --- the thread --------------------------------------------------------------------------

struct TUstawieniaAktualizatora {
    QString AdresSerwera;              // deployment setting; empty: no check
    TUstawieniaPobierania Pobieranie;  // the expected subject (deployment setting), authorities
    // The private folder the installer goes to (each download in a folder of its own made in
    // it); empty: DomyslnyKatalogPobierania().
    QString KatalogPobierania;
    // Opens the downloaded installer; by default with the system's default action.
    std::function<bool(const QString&)> Otworz;
    // Whether the window is busy (a refresh or a batch): the installation, which closes it,
    // waits for the end.
    std::function<bool()> Zajete;
};

class TAktualizator : public QThread {
    Q_OBJECT
public:
    // Steps of the strip.
    enum { NowaWersja = 0, Pobieranie = 1, Pobrano = 2, Blad = 3, Instalacja = 4 };

    // Creates the strip on `okno`, starts the thread at once; the object frees itself when the
    // thread has ended.
    static TAktualizator* Uruchom(const QString& kod, QWidget* okno, const QString& wersja,
                                  TUstawieniaAktualizatora ustawienia);

    // The step the thread is in (the strip shows it once the queued change has run).
    int Krok() const { return krok_.load(); }
    QString PlikLokalny() const;

    // Tells the thread to stop (a download in progress ends at once) and waits for it at most
    // ten seconds; the close of the window does this.
    void Zakoncz();

protected:
    void run() override;
    bool eventFilter(QObject* obiekt, QEvent* zdarzenie) override;

private:
    TAktualizator(const QString& kod, QWidget* okno, const QString& wersja, TUstawieniaAktualizatora ustawienia);
    ~TAktualizator() override;

    void przebieg();
    bool pobierzInstalator(TPobieraczPlikow& pobieracz);
    void instaluj();
    // Waits `ms`, or less when told to stop; true when told to stop.
    bool czekaj(int ms);
    // Waits for the user's choice (step 1 or 4); -1 when told to stop.
    int czekajNaWybor();
    void pokaz(int krok, const QString& tekst = QString());
    void naUi(std::function<void()> zmiana);
    void kliknieto();
    void oddajZamykanie();

    const QString kod_;
    const QString wersja_;
    const TUstawieniaAktualizatora ustawienia_;
    QPointer<QWidget> okno_;       // used on the user-interface thread only
    QPointer<TPanelInfo> panel_;   // likewise
    TWierszWersji wiersz_;         // written by the thread before the strip is first shown
    QString plikLokalny_;
    mutable std::mutex mutex_;
    std::condition_variable zmiana_;
    std::atomic<int> krok_{-1};
    std::atomic<bool> stop_{false};
    bool filtr_ = false;
};

}  // namespace tavik
