/*
 * Looks for a newer version of the module on the server and takes the user from the offer through
 * the download to the start of the installer. The free functions read the feed, build addresses
 * and check files without any window; TAktualizator runs them in its own thread, in the order set
 * by przebieg. The thread and the strip meet in krok_: pokaz moves it forward from the thread,
 * kliknieto from the user's click, and czekajNaWybor waits for the latter. stop_ ends each wait
 * and the download, and what concerns widgets passes through naUi.
 */
#include "ui/uAktualizator.h"

#include "platform/proces/Uruchamianie.h"
#include "platform/pytania/Pytania.h"
#include "ui/uPanelInfo.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCryptographicHash>
#include <QDate>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QUrl>

#include <pugixml.hpp>

#include <chrono>
#include <cerrno>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavik {

namespace {

// Begins and ends with a slash, so the server address must come without one and the installer's
// path is appended directly.
const QString FolderModulow = QStringLiteral("/dwp/download/moduly/");
constexpr qint64 LimitKanalu = 1 << 20;              // the feed is a few rows
// The cast comes before the shift because 2 << 30 doesn't fit in an int.
constexpr qint64 LimitInstalatora = qint64(2) << 30;  // and never more than free space
constexpr int CzasZamykaniaMs = 10000;

// pugixml gives an empty text both for a missing attribute and for an empty one; `jest` tells them
// apart.
QString atrybut(const pugi::xml_node& wezel, const char* nazwa, bool* jest) {
    const pugi::xml_attribute a = wezel.attribute(nazwa);
    *jest = !a.empty();
    return QString::fromUtf8(a.value());
}

// Parts of a path below the download folder: no empty, "." or ".." part, nothing that a URL
// or a file name would read otherwise.
QStringList czesciSciezki(const QString& sciezka) {
    // The split keeps empty parts, so "", "/a", "a//b" and "a/" are all refused. One bad part
    // refuses the whole path, and callers take an empty list as that refusal.
    const QStringList czesci = sciezka.split(QLatin1Char('/'));
    for (const QString& c : czesci) {
        if (c.isEmpty() || c == QLatin1String(".") || c == QLatin1String("..")) return {};
        for (const QChar z : c)
            if (z.unicode() < 0x20 || z == QLatin1Char('\\') || z == QLatin1Char('?') || z == QLatin1Char('#') ||
                z.unicode() == 0x7f)
                return {};
    }
    return czesci;
}

QString serwerBezUkosnika(QString serwer) {
    serwer = serwer.trimmed();
    while (serwer.endsWith(QLatin1Char('/'))) serwer.chop(1);
    return serwer;
}

bool liczba(const QString& tekst, int* wynik) {
    // Text that isn't wholly a number, or a number too large for int, gives false.
    bool ok = false;
    *wynik = tekst.toInt(&ok);
    return ok;
}

}  // namespace

// --- the feed --------------------------------------------------------------------------------

bool PoprawnaDataPublikacji(const QString& data) {
    // The length is tested first because the lines below index all ten characters.
    if (data.size() != 10 || data[4] != QLatin1Char('-') || data[7] != QLatin1Char('-')) return false;
    // isDigit also accepts digits of other scripts; the comparison with '9' keeps only 0 to 9.
    for (int i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (!data[i].isDigit() || data[i].unicode() > '9') return false;
    // The calendar decides last: 2024-02-29 passes, 2025-02-29 doesn't.
    return QDate(data.left(4).toInt(), data.mid(5, 2).toInt(), data.mid(8, 2).toInt()).isValid();
}

TWynikKanalu CzytajKanalWersji(const QByteArray& xml, const QString& kod) {
    TWynikKanalu wynik;
    pugi::xml_document dokument;
    const pugi::xml_parse_result odczyt = dokument.load_buffer(xml.constData(), static_cast<size_t>(xml.size()));
    if (!odczyt) {
        // Blad is set for unreadable XML alone. A readable document with another root, or without
        // a row for the module, returns with Znaleziono false and no error, and przebieg then ends
        // without a word.
        wynik.Blad = QStringLiteral("lista wersji nie jest poprawnym dokumentem XML (%1, bajt %2)")
                         .arg(QString::fromUtf8(odczyt.description()))
                         .arg(static_cast<qlonglong>(odczyt.offset));
        return wynik;
    }
    const pugi::xml_node korzen = dokument.document_element();
    if (std::string_view(korzen.name()) != "WERSJE") return wynik;
    for (const pugi::xml_node wiersz : korzen.children()) {
        if (wiersz.type() != pugi::node_element || std::string_view(wiersz.name()) != "WIERSZ") continue;
        bool jest = false;
        // atrybut has to run before `jest` is read. Testing `jest` matters for an empty code,
        // which a row without TYP would otherwise match.
        if (atrybut(wiersz, "TYP", &jest) != kod || !jest) continue;
        // Each attribute only when the one before it was there; the first row of the module
        // decides, whatever it holds.
        TWierszWersji& w = wynik.Wiersz;
        w.Wersja = atrybut(wiersz, "WERSJA", &jest);
        if (jest) w.Opis = atrybut(wiersz, "OPIS", &jest);
        if (jest) w.Sciezka = atrybut(wiersz, "SCIEZKA", &jest);
        if (jest) w.DataPublikacji = atrybut(wiersz, "DATA_PUBLIKACJI", &jest);
        // The chain above stops at the first missing attribute, so `jest` being true here means
        // that all four were present.
        wynik.Znaleziono = jest && PoprawnaDataPublikacji(w.DataPublikacji);
        bool maSume = false;
        // A missing digest doesn't make the row unfound: the new version is still offered, and
        // pobierzInstalator refuses it later. Trimmed because PoprawnaSuma wants exactly 64
        // characters.
        w.Sha256 = atrybut(wiersz, "SHA256", &maSume).trimmed();
        break;
    }
    return wynik;
}

bool NowszaWersja(const QString& biezaca, const QString& zKanalu) {
    // Split at the first dot, so "1.2.3" leaves "2.3" as its second half, which is no number, and
    // the answer is false.
    const int kropkaB = biezaca.indexOf(QLatin1Char('.')), kropkaK = zKanalu.indexOf(QLatin1Char('.'));
    if (kropkaB < 0 || kropkaK < 0) return false;
    int b1, b2, k1, k2;
    if (!liczba(biezaca.left(kropkaB), &b1) || !liczba(biezaca.mid(kropkaB + 1), &b2) ||
        !liczba(zKanalu.left(kropkaK), &k1) || !liczba(zKanalu.mid(kropkaK + 1), &k2))
        return false;
    // Compared as numbers, not as text: 2.10 is newer than 2.9, and 3.0 is newer than 2.10. Equal
    // versions give false.
    return k1 > b1 || (k1 == b1 && k2 > b2);
}

QString AdresKanalu(const QString& serwer) {
    return serwerBezUkosnika(serwer) + FolderModulow + QStringLiteral("wersje.xml");
}

QString AdresInstalatora(const QString& serwer, const QString& sciezka) {
    const QStringList czesci = czesciSciezki(sciezka);
    if (czesci.isEmpty()) return QString();
    QStringList zakodowane;
    // Encoded part by part so that the slashes between them stay separators: "a b/c.exe" becomes
    // "a%20b/c.exe".
    for (const QString& c : czesci) zakodowane << QString::fromLatin1(QUrl::toPercentEncoding(c));
    return serwerBezUkosnika(serwer) + FolderModulow + zakodowane.join(QLatin1Char('/'));
}

QString NazwaPlikuInstalatora(const QString& sciezka) {
    // Uses the same check as the address, so both are empty for the same paths and the name can't
    // hold a slash.
    const QStringList czesci = czesciSciezki(sciezka);
    return czesci.isEmpty() ? QString() : czesci.last();
}

bool PoprawnaSuma(const QString& hex) {
    // SHA-256 has 32 bytes, two hex digits for each.
    if (hex.size() != 64) return false;
    for (const QChar z : hex)
        if (!z.isDigit() && !(z >= QLatin1Char('a') && z <= QLatin1Char('f')) &&
            !(z >= QLatin1Char('A') && z <= QLatin1Char('F')))
            return false;
    return true;
}

bool ZgodnaSuma(const QString& plik, const QString& hex) {
    // Must come before fromHex below, which skips characters that aren't hex instead of failing.
    if (!PoprawnaSuma(hex)) return false;
    // The type is tested on the open descriptor and the digest is read through that same
    // descriptor, so both concern one file even if the name changes hands meanwhile.
    const int fd = ::open(QFile::encodeName(plik).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    QFile f;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || !f.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    QCryptographicHash suma(QCryptographicHash::Sha256);
    if (!suma.addData(&f)) return false;
    // Bytes are compared, not text, so the case of the published digits doesn't matter.
    return suma.result() == QByteArray::fromHex(hex.toLatin1());
}

QString DomyslnyKatalogPobierania() {
    QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (cache.isEmpty()) cache = QDir::homePath() + QStringLiteral("/.cache");
    return cache + QStringLiteral("/tavik/aktualizacje");
}

int OtworzKatalogPrywatny(const QString& sciezka, QString* blad) {
    // cleanPath drops a trailing slash. With it, the system would follow a link in the last part
    // despite O_NOFOLLOW, and the parent would be worked out wrongly.
    const QByteArray nazwa = QFile::encodeName(QDir::cleanPath(sciezka));
    // The parents as any folder of the user's; the folder itself private from its first moment.
    const QString rodzic = QFileInfo(QDir::cleanPath(sciezka)).path();
    if (!QDir(rodzic).exists() && !QDir().mkpath(rodzic)) {
        *blad = QStringLiteral("nie można utworzyć folderu ") + rodzic;
        return -1;
    }
    // A folder that already exists is no failure here; the checks on the opened descriptor decide
    // whether it may be used.
    if (::mkdir(nazwa.constData(), 0700) != 0 && errno != EEXIST) {
        *blad = QStringLiteral("nie można utworzyć folderu ") + sciezka + QStringLiteral(": ") +
                QString::fromLocal8Bit(std::strerror(errno));
        return -1;
    }
    const int fd = ::open(nazwa.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    struct stat st {};
    // Asked of the descriptor rather than the path, so the answer holds for the very folder that
    // is returned.
    if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) {
        if (fd >= 0) ::close(fd);
        *blad = QStringLiteral("folder pobierania ") + sciezka +
                QStringLiteral(" nie jest folderem należącym do bieżącego użytkownika");
        return -1;
    }
    // The mask takes in the setuid, setgid and sticky bits too, so 02700 is reset to 0700 just as
    // 0755 is.
    if ((st.st_mode & 07777) != 0700 && ::fchmod(fd, 0700) != 0) {
        ::close(fd);
        *blad = QStringLiteral("nie można ograniczyć dostępu do folderu ") + sciezka;
        return -1;
    }
    // The caller owns the descriptor and has to close it.
    return fd;
}

namespace {

// Links making and clearing: pobierzInstalator names its folders with this prefix, and
// usunPobrania touches nothing without it.
const char PrefiksPobrania[] = "pobrane-";

// Removes one folder of an earlier download (its files and the folder), never following a link.
void usunPobranie(int katalog, const char* nazwa) {
    // Names are resolved from the open parent folder, so a path changed in the meantime can't lead
    // the removal elsewhere.
    const int fd = ::openat(katalog, nazwa, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0) {
        if (DIR* d = ::fdopendir(fd)) {
            // Removes one level of files, which is what a download leaves. A subfolder would stay,
            // and the last call, which removes only an empty folder, would then leave the whole
            // folder in place.
            while (const dirent* w = ::readdir(d)) {
                if (std::strcmp(w->d_name, ".") == 0 || std::strcmp(w->d_name, "..") == 0) continue;
                ::unlinkat(fd, w->d_name, 0);
            }
            ::closedir(d);  // closes fd
        } else {
            ::close(fd);
        }
    }
    ::unlinkat(katalog, nazwa, AT_REMOVEDIR);
}

// The folders of earlier downloads in the private folder.
void usunPobrania(int katalog) {
    // closedir closes the descriptor it was given, while the caller goes on using its own; hence
    // the copy.
    const int kopia = ::dup(katalog);
    if (kopia < 0) return;
    DIR* d = ::fdopendir(kopia);
    if (!d) {
        ::close(kopia);
        return;
    }
    // Names are gathered first and removed after the reading ends, so the folder doesn't change
    // under readdir. sizeof counts the closing zero, so 8 characters are compared.
    QList<QByteArray> nazwy;
    while (const dirent* w = ::readdir(d))
        if (std::strncmp(w->d_name, PrefiksPobrania, sizeof PrefiksPobrania - 1) == 0) nazwy << QByteArray(w->d_name);
    ::closedir(d);
    for (const QByteArray& n : nazwy) {
        struct stat st {};
        // A link that bears the prefix isn't a folder by this test and is left alone.
        if (::fstatat(katalog, n.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode))
            usunPobranie(katalog, n.constData());
    }
}

// The folder of one file given by its full path.
void usunPlikIFolder(const QString& plik) {
    const QFileInfo fi(plik);
    const QString folder = fi.path();
    // Goes two levels up: for "x/pobrane-1/setup.exe" it opens "x" and removes "pobrane-1" from
    // it.
    const int fd = ::open(QFile::encodeName(QFileInfo(folder).path()).constData(),
                          O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return;
    usunPobranie(fd, QFile::encodeName(QFileInfo(folder).fileName()).constData());
    ::close(fd);
}

}  // namespace

// --- the thread ------------------------------------------------------------------------------

TAktualizator* TAktualizator::Uruchom(const QString& kod, QWidget* okno, const QString& wersja,
                                      TUstawieniaAktualizatora ustawienia) {
    // The object deletes itself after the thread ends, so a caller that keeps the pointer can't
    // count on it beyond that.
    auto* a = new TAktualizator(kod, okno, wersja, std::move(ustawienia));
    a->start();
    return a;
}

TAktualizator::TAktualizator(const QString& kod, QWidget* okno, const QString& wersja,
                             TUstawieniaAktualizatora ustawienia)
    : kod_(kod), wersja_(wersja), ustawienia_(std::move(ustawienia)), okno_(okno) {
    panel_ = new TPanelInfo(okno);
    connect(panel_, &TPanelInfo::Kliknieto, this, &TAktualizator::kliknieto);
    if (okno) {
        okno->installEventFilter(this);
        filtr_ = true;
    }
    // Both on this (the user-interface) thread once run() has returned.
    connect(this, &QThread::finished, this, &TAktualizator::oddajZamykanie);
    connect(this, &QThread::finished, this, &QObject::deleteLater);
}

// Changes nothing when the filter was already given back, since filtr_ is false by then.
TAktualizator::~TAktualizator() { oddajZamykanie(); }

QString TAktualizator::PlikLokalny() const {
    std::lock_guard<std::mutex> blokada(mutex_);
    return plikLokalny_;
}

void TAktualizator::oddajZamykanie() {
    if (filtr_ && okno_) okno_->removeEventFilter(this);
    filtr_ = false;
}

void TAktualizator::Zakoncz() {
    {
        // Set under the mutex although it is atomic: a waiting thread that has just tested stop_
        // and is about to sleep would otherwise miss the notification. It is atomic because the
        // download and naUi read it without the lock.
        std::lock_guard<std::mutex> blokada(mutex_);
        stop_ = true;
    }
    zmiana_.notify_all();
    wait(QDeadlineTimer(CzasZamykaniaMs));
}

bool TAktualizator::eventFilter(QObject* obiekt, QEvent* zdarzenie) {
    // Zakoncz blocks the user-interface thread here, hence the wait cursor.
    if (filtr_ && obiekt == okno_ && zdarzenie->type() == QEvent::Close) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        Zakoncz();
        QApplication::restoreOverrideCursor();
        // Done directly, because the slot tied to the thread's end can't run until this thread is
        // back in its event loop. Without it another close would stop and wait again.
        oddajZamykanie();
    }
    return false;  // the window's own close handling goes on
}

void TAktualizator::kliknieto() {
    // The user-interface thread: the step the user chose is all the thread needs to know. The
    // choice belongs to the step the user sees.
    try {
        if (!panel_) return;
        // The step on the strip, not krok_, which may already be ahead of what the user sees.
        const int krok = panel_->Krok();
        int nowy = -1;
        if (krok == NowaWersja) {
            nowy = Pobieranie;
        } else if (krok == Pobrano) {
            // Asked before the confirmation, so a busy window gets only the notice and the step
            // stays at Pobrano for another click.
            if (ustawienia_.Zajete && ustawienia_.Zajete()) {
                Pytania().Komunikat(
                    QStringLiteral("Aktualizację można zainstalować po zakończeniu bieżącej operacji."),
                    TPytania::Ikona::Informacja);
                return;
            }
            const QString nazwa = wiersz_.Opis;
            if (Pytania().TakNie(QStringLiteral("Potwierdzenie"),
                                 QStringLiteral("Aktualizacja wymaga zamknięcia modułu dodatkowego ") + nazwa +
                                     QStringLiteral(".\r\nWszystkie niezapisane dane zostaną utracone.\r\n"
                                                    "Czy chcesz teraz zamknąć moduł ") +
                                     nazwa + QStringLiteral(" i rozpocząć aktualizację?")))
                nowy = Instalacja;
        }
        if (nowy < 0) return;
        {
            std::lock_guard<std::mutex> blokada(mutex_);
            int oczekiwany = krok;
            // Takes effect only if the thread is still in the step that was clicked. A second
            // quick click on the offer finds 1 where it expects 0 and changes nothing.
            krok_.compare_exchange_strong(oczekiwany, nowy);
        }
        zmiana_.notify_all();
    } catch (...) {
        // Nothing the click did can leave the handler; the strip stays as it is.
    }
}

void TAktualizator::naUi(std::function<void()> zmiana) {
    // This object lives in the user-interface thread, so the queued call runs there. The caller
    // doesn't wait for it, so a change must carry copies and not references to the caller's
    // locals.
    QMetaObject::invokeMethod(
        this,
        [this, zmiana = std::move(zmiana)] {
            // Changes still queued when the stop comes are dropped, so a closing window gets no
            // late messages.
            if (stop_) return;
            try {
                zmiana();
            } catch (...) {
            }
        },
        Qt::QueuedConnection);
}

void TAktualizator::pokaz(int krok, const QString& tekst) {
    // Set before the strip's change is queued, so Krok() can run ahead of what is displayed.
    krok_ = krok;
    const QString nazwaWersji = wiersz_.Opis + QStringLiteral(" (") + wiersz_.Wersja + QStringLiteral(")");
    QString napis = tekst, przycisk;
    // A step without a case of its own, such as Blad, shows the caller's text and has no button.
    switch (krok) {
    case NowaWersja:
        napis = QStringLiteral("  Dostępna jest nowa wersja modułu ") + nazwaWersji + QLatin1Char(' ');
        przycisk = QStringLiteral("Pobierz aktualizację");
        break;
    case Pobieranie:
        napis = QStringLiteral("  Trwa pobieranie najnowszej wersji modułu ") + nazwaWersji + QStringLiteral("... ");
        break;
    case Pobrano:
        napis = QStringLiteral("  Pobieranie aktualizacji zakończyło się powodzeniem.");
        przycisk = QStringLiteral("Zainstaluj aktualizację");
        break;
    default:
        break;
    }
    naUi([this, napis, przycisk, krok] {
        if (panel_) panel_->Pokaz(krok, napis, przycisk, krok == Pobieranie);
    });
}

bool TAktualizator::czekaj(int ms) {
    std::unique_lock<std::mutex> blokada(mutex_);
    // The condition keeps the wait going when zmiana_ is notified for a click and not for a stop.
    zmiana_.wait_for(blokada, std::chrono::milliseconds(ms), [this] { return stop_.load(); });
    return stop_;
}

int TAktualizator::czekajNaWybor() {
    std::unique_lock<std::mutex> blokada(mutex_);
    for (;;) {
        if (stop_) return -1;
        const int krok = krok_.load();  // read afresh in every pass
        // These two steps count as the user's choice. pobierzInstalator also sets Pobieranie
        // itself, so it has to move on to Pobrano before it returns true, or the loop in przebieg
        // would download again.
        if (krok == Pobieranie || krok == Instalacja) return krok;
        zmiana_.wait_for(blokada, std::chrono::milliseconds(100));
    }
}

void TAktualizator::run() {
    // An exception that left run() would end the whole program; here it becomes a line on the
    // strip.
    try {
        przebieg();
    } catch (const std::exception& e) {
        pokaz(Blad, QStringLiteral("  Błąd sprawdzania aktualizacji: ") + QString::fromLocal8Bit(e.what()));
    } catch (...) {
        pokaz(Blad, QStringLiteral("  Błąd sprawdzania aktualizacji: nieznany błąd"));
    }
}

void TAktualizator::przebieg() {
    if (czekaj(100)) return;
    if (ustawienia_.AdresSerwera.trimmed().isEmpty()) return;  // no feed for this installation
    // Serves both the feed and the installer, and holds the address of stop_ so that a stop also
    // ends a transfer under way.
    TPobieraczPlikow pobieracz(ustawienia_.Pobieranie, &stop_);
    // Any failure of the server or the network means there is nothing to say.
    const QByteArray xml = pobieracz.Pobierz(AdresKanalu(ustawienia_.AdresSerwera), LimitKanalu);
    if (xml.isEmpty() || stop_) return;
    const TWynikKanalu wynik = CzytajKanalWersji(xml, kod_);
    if (!wynik.Blad.isEmpty()) {
        pokaz(Blad, QStringLiteral("  Błąd sprawdzania aktualizacji: ") + wynik.Blad);
        return;
    }
    if (!wynik.Znaleziono || !NowszaWersja(wersja_, wynik.Wiersz.Wersja)) return;
    // Written before the offer is queued and only read afterwards, which is why both threads use
    // it without a lock.
    wiersz_ = wynik.Wiersz;
    pokaz(NowaWersja);
    // A good download comes round to wait again, now for the consent to install. A failed one ends
    // the thread and leaves its message on the strip.
    for (;;) {
        const int wybor = czekajNaWybor();
        if (wybor < 0) return;
        if (wybor == Pobieranie) {
            if (!pobierzInstalator(pobieracz)) return;
        } else {
            instaluj();
            return;
        }
    }
}

bool TAktualizator::pobierzInstalator(TPobieraczPlikow& pobieracz) {
    pokaz(Pobieranie);
    // Returns false so that each refusal can be one return statement; it shows both a message box
    // and the strip's error.
    auto zlaSciezka = [this] {
        naUi([] { Pytania().Komunikat(QStringLiteral("Błędna ścieżka do nowej wersji!"), TPytania::Ikona::Blad); });
        pokaz(Blad, QStringLiteral("  Błędna ścieżka do nowej wersji! Uruchom aktualizację pobraną ze strony"));
        return false;
    };
    const QString adres = AdresInstalatora(ustawienia_.AdresSerwera, wiersz_.Sciezka);
    const QString nazwa = NazwaPlikuInstalatora(wiersz_.Sciezka);
    if (adres.isEmpty() || nazwa.isEmpty()) return zlaSciezka();
    // Without the published digest nothing proves what would come: it is not even downloaded.
    if (!PoprawnaSuma(wiersz_.Sha256)) return zlaSciezka();
    const QString katalog =
        ustawienia_.KatalogPobierania.isEmpty() ? DomyslnyKatalogPobierania() : ustawienia_.KatalogPobierania;

    // A folder of our own, and in it a new folder for this download: nothing anybody put there
    // under the installer's name is followed or written over, and earlier downloads go.
    QString blad;
    const int fdKatalogu = OtworzKatalogPrywatny(katalog, &blad);
    if (fdKatalogu < 0) {
        pokaz(Blad, QStringLiteral("  Błąd pobierania: ") + blad);
        return false;
    }
    // Must precede the making of the new folder, which bears the same prefix and would be removed
    // with the rest.
    usunPobrania(fdKatalogu);
    QByteArray folder;
    // Only a name already taken is worth another try; any other error would repeat and ends the
    // loop, leaving `folder` empty.
    for (int proba = 0; proba < 100 && folder.isEmpty(); ++proba) {
        const QByteArray n = PrefiksPobrania + QByteArray::number(QRandomGenerator::system()->generate64(), 36);
        if (::mkdirat(fdKatalogu, n.constData(), 0700) == 0) folder = n;
        else if (errno != EEXIST) break;
    }
    const int fdFolderu = folder.isEmpty() ? -1
        : ::openat(fdKatalogu, folder.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    const QByteArray nazwaPliku = QFile::encodeName(nazwa);
    // O_EXCL fails if the name already exists, so the descriptor always belongs to a file made by
    // this call.
    const int fdPliku = fdFolderu < 0 ? -1
        : ::openat(fdFolderu, nazwaPliku.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    // Kept at once, since the calls made by porzuc may overwrite errno before the message is
    // built.
    const int bladOtwarcia = errno;
    // For failures from here on: closes both folder descriptors and removes the download. It must
    // run at most once, and not after the descriptors are closed at the end.
    auto porzuc = [&] {
        if (fdFolderu >= 0) ::close(fdFolderu);
        if (!folder.isEmpty()) usunPobranie(fdKatalogu, folder.constData());
        ::close(fdKatalogu);
    };
    QFile plik;
    // Once opened, `plik` owns the descriptor and closes it; if opening fails, it is still ours to
    // close.
    if (fdPliku < 0 || !plik.open(fdPliku, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        if (fdPliku >= 0) ::close(fdPliku);
        porzuc();
        pokaz(Blad, QStringLiteral("  Błąd pobierania: nie można utworzyć pliku w folderze ") + katalog +
                        QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(bladOtwarcia)));
        return false;
    }
    const QString sciezka = QDir(katalog).filePath(QString::fromLatin1(folder) + QLatin1Char('/') + nazwa);
    const QStorageInfo miejsce(katalog);
    // The smaller of 2 GiB and the free space: with 500 MB free the limit is 500 MB.
    const qint64 limit = miejsce.isValid() ? qMin(LimitInstalatora, miejsce.bytesAvailable()) : LimitInstalatora;
    int procent = -1;
    const bool pobrano = pobieracz.Pobierz(adres, plik, limit, [&](qint64 odebrano, qint64 razem) {
        if (razem <= 0) return;
        // Adding half the total rounds to the nearest percent: 1 of 3 gives 101 / 3 = 33, 2 of 3
        // gives 201 / 3 = 67. An unknown total has already returned above, so there is no division
        // by zero.
        const int teraz = static_cast<int>((100 * odebrano + razem / 2) / razem);
        // The strip gets a change per percent, not per received block.
        if (teraz == procent) return;
        procent = teraz;
        naUi([this, teraz] {
            if (panel_) panel_->UstawPostep(teraz);
        });
    });
    // The digest is read later through a new descriptor, so everything buffered has to reach the
    // file first.
    const bool zapisano = plik.flush() && plik.error() == QFileDevice::NoError && ::fsync(plik.handle()) == 0;
    // Error text and size are taken before close(), which clears the error; opened by descriptor,
    // the object has no file name to ask the size by afterwards.
    const QString bladZapisu = plik.errorString();
    const qint64 rozmiar = plik.size();
    plik.close();
    // The order of these checks picks the message: a stop says nothing, a write error is named as
    // such, and only then is the address blamed.
    if (stop_) {
        porzuc();
        return false;
    }
    if (!zapisano) {
        porzuc();
        pokaz(Blad, QStringLiteral("  Błąd pobierania: ") + bladZapisu);
        return false;
    }
    if (!pobrano || rozmiar == 0) {
        porzuc();
        return zlaSciezka();
    }
    if (!ZgodnaSuma(sciezka, wiersz_.Sha256)) {
        // Whatever came is not the published installer: it is neither kept nor offered.
        porzuc();
        pokaz(Blad, QStringLiteral("  Błąd pobierania: suma kontrolna pobranego pliku nie zgadza się z opublikowaną"));
        return false;
    }
    // The descriptors go but the folder stays, since instaluj needs the file. It remains until a
    // later download clears it.
    if (fdFolderu >= 0) ::close(fdFolderu);
    ::close(fdKatalogu);
    {
        std::lock_guard<std::mutex> blokada(mutex_);
        plikLokalny_ = sciezka;
    }
    // A stop during this pause leaves without offering the installation.
    if (czekaj(600)) return false;
    pokaz(Pobrano);
    return true;
}

void TAktualizator::instaluj() {
    const QString plik = PlikLokalny();
    // Checked again right before it is started; a file that fails goes.
    if (!ZgodnaSuma(plik, wiersz_.Sha256)) {
        usunPlikIFolder(plik);
        pokaz(Blad, QStringLiteral("  Błąd pobierania: suma kontrolna pobranego pliku nie zgadza się z opublikowaną"));
        return;
    }
    const bool otwarto = ustawienia_.Otworz ? ustawienia_.Otworz(plik) : OtworzWSystemie(plik);
    // The window stays open and the file is kept, so the path in the message can still be used by
    // hand.
    if (!otwarto) {
        pokaz(Blad, QStringLiteral("  Nie można uruchomić instalatora: ") + QDir::toNativeSeparators(plik));
        return;
    }
    // Reached only once the installer has been started. The close is queued and not waited for: it
    // goes through eventFilter, which waits for this thread to end, so waiting here would block
    // both.
    naUi([this] {
        if (okno_) okno_->close();
    });
}

}  // namespace tavik
