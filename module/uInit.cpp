#include "module/uInit.h"

#include "platform/okna/Okna.h"
#include "platform/pytania/Pytania.h"
#include "platform/pytania/Zglaszanie.h"
#include "ui/UMainWindowFrm.h"
#include "db/uApiHosta.h"
#include "db/uPolaczenie.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QIcon>
#include <QLibraryInfo>
#include <QLoggingCategory>
#include <QPixmap>
#include <QTranslator>

#include <dlfcn.h>

#include <memory>
#include <optional>

namespace tavik {

Q_LOGGING_CATEGORY(lcRun, "tavik.run")

TQ7FormatySystemowe TQ7FormatySystemowe::Zapamietaj() {
    const q7::FormatySystemowe& f = q7::Formaty();
    return {f.SeparatorDziesietny, f.SeparatorDaty, f.KrotkiFormatDaty, f.DlugiFormatDaty};
}

void TQ7FormatySystemowe::Przywroc() const {
    q7::FormatySystemowe& f = q7::Formaty();
    f.SeparatorDziesietny = SeparatorDziesietny;
    f.SeparatorDaty = SeparatorDaty;
    f.KrotkiFormatDaty = KrotkiFormatDaty;
    f.DlugiFormatDaty = DlugiFormatDaty;
}

void TQ7FormatySystemowe::UstawFormatyModulu() {
    q7::FormatySystemowe& f = q7::Formaty();
    f.SeparatorDziesietny = QLatin1Char(',');
    f.SeparatorDaty = QLatin1Char('-');
    f.KrotkiFormatDaty = QStringLiteral("yyyy-mm-dd");
    f.DlugiFormatDaty = QStringLiteral("yyyy-mm-dd");
}

namespace {

// Key names in menus and shortcuts as the keys are labelled. Qt's Polish file leaves "PgDown"
// untranslated, mixes up the page keys and reads "Home" as a home folder; anything not listed
// here falls through to it.
class TNazwyKlawiszy final : public QTranslator {
public:
    QString translate(const char* kontekst, const char* tekst, const char* = nullptr,
                      int = -1) const override {
        if (!kontekst || !tekst || qstrcmp(kontekst, "QShortcut") != 0) return {};
        static const QHash<QByteArray, QString> nazwy{
            {"PgUp", QStringLiteral("PgUp")},       {"Page Up", QStringLiteral("PgUp")},
            {"PgDown", QStringLiteral("PgDn")},     {"Page Down", QStringLiteral("PgDn")},
            {"Home", QStringLiteral("Home")},       {"End", QStringLiteral("End")},
            {"Ins", QStringLiteral("Ins")},         {"Insert", QStringLiteral("Ins")},
            {"Del", QStringLiteral("Del")},         {"Delete", QStringLiteral("Del")},
            {"Esc", QStringLiteral("Esc")},         {"Escape", QStringLiteral("Esc")},
            {"Return", QStringLiteral("Enter")},    {"Enter", QStringLiteral("Enter")},
            {"Tab", QStringLiteral("Tab")},         {"Backspace", QStringLiteral("Backspace")},
            {"Print", QStringLiteral("PrtSc")},     {"Print Screen", QStringLiteral("PrtSc")},
            {"Pause", QStringLiteral("Pause")},
        };
        return nazwy.value(QByteArray(tekst));
    }
    bool isEmpty() const override { return false; }
};

}  // namespace

TJezykModulu::TJezykModulu() : lokalHosta_(QLocale()) {
    const QLocale polski(QLocale::Polish, QLocale::Poland);
    auto qt = std::make_unique<QTranslator>();
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (qt->load(polski, QStringLiteral("qtbase"), QStringLiteral("_"), folder)) {
        if (QCoreApplication::installTranslator(qt.get())) qt_ = std::move(qt);
    } else {
        qCInfo(lcRun).noquote() << "brak polskich tłumaczeń Qt (qtbase_pl.qm) w" << folder
                                << "- okna Qt zostają po angielsku";
    }
    // Installed last, so it is asked first.
    auto klawisze = std::make_unique<TNazwyKlawiszy>();
    if (QCoreApplication::installTranslator(klawisze.get())) klawisze_ = std::move(klawisze);
    QLocale::setDefault(polski);
}

TJezykModulu::~TJezykModulu() {
    QLocale::setDefault(lokalHosta_);
    if (klawisze_) QCoreApplication::removeTranslator(klawisze_.get());
    if (qt_) QCoreApplication::removeTranslator(qt_.get());
}

QString SciezkaBibliotekiModulu() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&SciezkaBibliotekiModulu), &info) && info.dli_fname)
        return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absoluteFilePath();
    return QString();
}

namespace {

std::unique_ptr<QObject> pokazOknoGlowne(TPolaczenie& polaczenie, q7::IQ7PubliczneApi* api,
                                         const QByteArray& ikona) {
    auto okno = std::make_unique<TMainWindowFrm>(polaczenie, api);
    if (!ikona.isEmpty()) {
        QPixmap obraz;
        if (obraz.loadFromData(ikona)) okno->setWindowIcon(QIcon(obraz));
    }
    okno->exec();
    return okno;
}

QString& sciezkaHostaTestu() {
    static QString s;
    return s;
}
QString& sciezkaModuluTestu() {
    static QString s;
    return s;
}

TPokazOknoGlowne& pokaz() {
    static TPokazOknoGlowne p = pokazOknoGlowne;
    return p;
}

}  // namespace

void UstawPokazOknaGlownego(TPokazOknoGlowne p) { pokaz() = p ? std::move(p) : pokazOknoGlowne; }

void UstawSciezkiUruchomienia(const QString& sciezkaHosta, const QString& sciezkaModulu) {
    sciezkaHostaTestu() = sciezkaHosta;
    sciezkaModuluTestu() = sciezkaModulu;
}

void UruchomModul(q7::IQ7PubliczneApi* api) {
    UzyjPytanOkien();
    const TQ7FormatySystemowe zapamietane = TQ7FormatySystemowe::Zapamietaj();
    std::optional<TJezykModulu> jezyk;
    std::unique_ptr<TPolaczenie> polaczenie;
    std::unique_ptr<QObject> okno;
    QByteArray ikona;
    try {
        TQ7FormatySystemowe::UstawFormatyModulu();
        jezyk.emplace();
        ikona = CzytajIkone(api);
        polaczenie = std::make_unique<TPolaczenie>();
        QString host = sciezkaHostaTestu().isEmpty() ? QCoreApplication::applicationDirPath()
                                                     : sciezkaHostaTestu();
        if (!host.endsWith(QLatin1Char('/'))) host += QLatin1Char('/');
        polaczenie->SciezkaHosta = host;
        polaczenie->SciezkaModulu =
            sciezkaModuluTestu().isEmpty() ? SciezkaBibliotekiModulu() : sciezkaModuluTestu();

        const TKonfiguracja konfiguracja = CzytajKonfiguracje(api, ZglaszanieOkien());
        if (!konfiguracja.BrakApi) {
            const int idUzytkownika = CzytajIdUzytkownika(api, ZglaszanieOkien());
            const int numerFirmy = CzytajNumerAktywnejFirmy(api, ZglaszanieOkien());
            if (!polaczenie->Konfiguruj(konfiguracja, numerFirmy, idUzytkownika)) {
                Pytania().Komunikat(
                    QStringLiteral("Nie można połączyć się z bazą danych! Sprawdź plik: ") +
                        QFileInfo(polaczenie->SciezkaModulu).absolutePath() + QLatin1Char('/') +
                        QStringLiteral("ErrorLog zawierający szczegóły problemu!"),
                    TPytania::Ikona::Blad);
            } else {
                try {
                    okno = pokaz()(*polaczenie, api, ikona);
                } catch (const std::exception& e) {
                    // Nothing may propagate into the host.
                    qCCritical(lcRun).noquote() << "okno modułu zakończone wyjątkiem:" << e.what();
                } catch (...) {
                    qCCritical(lcRun) << "okno modułu zakończone nieznanym wyjątkiem";
                }
            }
        }
    } catch (const std::exception& e) {
        qCCritical(lcRun).noquote() << "uruchomienie modułu przerwane wyjątkiem:" << e.what();
    } catch (...) {
        qCCritical(lcRun) << "uruchomienie modułu przerwane nieznanym wyjątkiem";
    }
    // On every way out: the formats first, then the connection, the window and the icon; the
    // host's language last, once no window of the module is left to be told of the change.
    zapamietane.Przywroc();
    polaczenie.reset();
    okno.reset();
    ikona.clear();
    jezyk.reset();
}

}  // namespace tavik
