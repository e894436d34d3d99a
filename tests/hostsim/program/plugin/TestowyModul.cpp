// Main library of the test plug-in. Uruchom asks the host for its three interfaces and an
// unknown one and writes what it got, and the application's display name, one "key=value" line
// at a time, into the file named by TESTOWY_RAPORT. With TESTOWY_OKNO=1 it also shows a modal
// dialog.
#include "hostapi/Q7Interfejsy.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QVBoxLayout>

#include <atomic>
#include <cstdlib>

using namespace q7;

namespace {

// Appends one line and closes the file again, so each line is on disk before the next step and the
// lines written before a crash can still be read. Without TESTOWY_RAPORT the file name is empty
// and nothing is written.
void raport(const QString& klucz, const QString& wartosc) {
    QFile f(QString::fromLocal8Bit(qgetenv("TESTOWY_RAPORT")));
    if (f.fileName().isEmpty() || !f.open(QIODevice::Append | QIODevice::Text)) return;
    f.write((klucz + QLatin1Char('=') + wartosc + QLatin1Char('\n')).toUtf8());
}
void raport(const QString& klucz, qint64 wartosc) { raport(klucz, QString::number(wartosc)); }

// Asks for one interface; reports whether it was answered and what the out value was.
template <class I>
I* pobierz(IQ7PubliczneApi* api, const char* nazwa, const TGUID& iid) {
    // A non-null marker that is no real object. If the host refuses but leaves the out value
    // alone, the ".out" line reads "set" instead of "null".
    IQ7Unknown* out = reinterpret_cast<IQ7Unknown*>(uintptr_t(0x1));  // must be overwritten
    const bool ok = api->PobierzInterfejs(iid, &out);
    const QString n = QString::fromLatin1(nazwa);
    raport(n, ok ? QStringLiteral("answered") : QStringLiteral("refused"));
    raport(n + QStringLiteral(".out"), out == nullptr ? QStringLiteral("null") : QStringLiteral("set"));
    // On a refusal the marker may still be in out, so it must not be dereferenced.
    if (!ok || !out) return nullptr;
    // The interface must also answer for itself through QueryInterface.
    void* przez = nullptr;
    // A successful QueryInterface adds a second reference. It is dropped at once, so the caller is
    // left with just the one from PobierzInterfejs.
    if (out->QueryInterface(iid, &przez) == S_OK && przez == out) {
        raport(n + QStringLiteral(".qi"), QStringLiteral("ok"));
        out->Release();
    } else {
        raport(n + QStringLiteral(".qi"), QStringLiteral("failed"));
    }
    return static_cast<I*>(out);
}

// The object starts with one reference, which belongs to whoever called Run. Uruchom takes a
// reference to the host's API, and the last Release gives it back before the object deletes
// itself.
class TWtyczkaTestowa final : public IQ7Wtyczka {
public:
    int32_t QueryInterface(const TGUID& iid, void** out) override {
        if (iid == IID_IQ7Wtyczka || iid == IID_IQ7Unknown) {
            *out = static_cast<IQ7Wtyczka*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    int32_t AddRef() override { return ++licznik_; }
    int32_t Release() override {
        // Kept in a local because the member no longer exists after delete this.
        const int32_t n = --licznik_;
        if (n == 0) {
            raport(QStringLiteral("zwolniony"), 1);
            // The number reported is what Release returns, the references left after the plug-in's
            // own is gone.
            if (api_) raport(QStringLiteral("api.release"), api_->Release());
            delete this;
        }
        return n;
    }

    void Uruchom(IQ7PubliczneApi* api) override {
        raport(QStringLiteral("uruchom"), 1);
        // What message boxes are titled with.
        raport(QStringLiteral("aplikacja"), QApplication::applicationDisplayName());
        if (!api) return;
        api_ = api;
        // The plug-in keeps the pointer after Uruchom returns, so it needs its own reference until
        // the last Release.
        api_->AddRef();

        if (auto* k = pobierz<IQ7Konfiguracja>(api, "konfiguracja", IID_IQ7Konfiguracja)) {
            raport(QStringLiteral("konfiguracja.Nazwa"), k->Nazwa());
            raport(QStringLiteral("konfiguracja.Serwer"), k->Serwer());
            raport(QStringLiteral("konfiguracja.IP"), k->IP());
            raport(QStringLiteral("konfiguracja.Port"), k->Port());
            raport(QStringLiteral("konfiguracja.Protokol"), k->Protokol());
            raport(QStringLiteral("konfiguracja.Sciezka"), k->Sciezka());
            raport(QStringLiteral("konfiguracja.Kodowanie"), k->Kodowanie());
            // The QueryInterface reference is already returned, so 0 here means that nobody else
            // holds the object. k must not be used after this line.
            raport(QStringLiteral("konfiguracja.release"), k->Release());
        }
        if (auto* s = pobierz<IQ7Sesja>(api, "sesja", IID_IQ7Sesja)) {
            raport(QStringLiteral("sesja.StringPolaczenia"), s->StringPolaczenia());
            raport(QStringLiteral("sesja.SciezkaBazyFirmy"), s->SciezkaBazyFirmy());
            raport(QStringLiteral("sesja.IdUzytkownika"), s->IdUzytkownika());
            raport(QStringLiteral("sesja.release"), s->Release());
        }
        if (auto* i = pobierz<IQ7Ikona>(api, "ikona", IID_IQ7Ikona)) {
            // Read in small pieces, as a stream, past the end.
            QByteArray dane;
            char kawalek[100];
            for (int64_t pozycja = 0;;) {
                // An icon of 250 bytes would come as 100, 100 and 50 bytes, and a fourth call at
                // position 250 must return 0 or less to end the loop. Short reads are fine, since
                // the position moves by n.
                const int64_t n = i->Czytaj(pozycja, kawalek, sizeof kawalek);
                if (n <= 0) break;
                dane.append(kawalek, int(n));
                pozycja += n;
            }
            raport(QStringLiteral("ikona.Rozmiar"), i->Rozmiar());
            raport(QStringLiteral("ikona.przeczytane"), dane.size());
            // Bytes that are not a readable PNG give a null image, reported as "0x0".
            const QImage obraz = QImage::fromData(dane, "PNG");
            raport(QStringLiteral("ikona.obraz"),
                   QStringLiteral("%1x%2").arg(obraz.width()).arg(obraz.height()));
            raport(QStringLiteral("ikona.release"), i->Release());
        }
        constexpr TGUID Nieznany = TGUID::parse("{01234567-89AB-CDEF-0123-456789ABCDEF}");
        // A refusal is expected. If the host does answer, the reference is still released.
        if (auto* u = pobierz<IQ7Unknown>(api, "nieznany", Nieznany)) u->Release();

        if (qgetenv("TESTOWY_OKNO") == "1") {
            QDialog okno;
            okno.setWindowTitle(QStringLiteral("Testowy"));
            auto* uklad = new QVBoxLayout(&okno);
            uklad->addWidget(new QLabel(QStringLiteral("Okno modułu testowego"), &okno));
            okno.setFixedSize(320, 200);
            // exec() blocks until the dialog is closed, so this line appears only afterwards. A
            // rejected dialog reports 0.
            raport(QStringLiteral("okno.wynik"), okno.exec());
        }
    }

private:
    // Private, so the object can't live on the stack or be deleted from outside; Release is the
    // way to destroy it.
    ~TWtyczkaTestowa() = default;
    std::atomic<int32_t> licznik_{1};
    // Stays null until Uruchom receives an API, and Release then has nothing to give back.
    IQ7PubliczneApi* api_ = nullptr;
};

}  // namespace

// Hands over the object with its count already at 1, so the caller must not add a reference for
// the slot, only Release it when done.
extern "C" __attribute__((visibility("default"))) void Run(IQ7Wtyczka** slot) {
    raport(QStringLiteral("run"), 1);
    *slot = new TWtyczkaTestowa;
}
