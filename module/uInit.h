// One complete run of the module, from the host's API to the closed main window.
#pragma once

#include "hostapi/Q7Interfejsy.h"
#include "hostapi/Q7Runtime.h"

#include <QLocale>
#include <QString>

#include <QObject>

#include <functional>
#include <memory>

class QTranslator;

namespace tavik {

class TPolaczenie;

// The four process-wide format settings a run changes and restores.
struct TQ7FormatySystemowe {
    QChar SeparatorDziesietny;
    QChar SeparatorDaty;
    QString KrotkiFormatDaty;
    QString DlugiFormatDaty;

    static TQ7FormatySystemowe Zapamietaj();
    void Przywroc() const;
    // The module's own: ",", "-", "yyyy-mm-dd", "yyyy-mm-dd".
    static void UstawFormatyModulu();
    bool operator==(const TQ7FormatySystemowe&) const = default;
};

// Qt's own dialogs and widgets in Polish while the module runs: Qt's Polish translations
// (a missing file leaves them in English), the module's key names over them, and a Polish
// default locale. The destructor takes both translators out again and puts the host's default
// locale back; whatever the host had installed stays as it was.
class TJezykModulu {
public:
    TJezykModulu();
    ~TJezykModulu();
    TJezykModulu(const TJezykModulu&) = delete;
    TJezykModulu& operator=(const TJezykModulu&) = delete;

private:
    QLocale lokalHosta_;
    std::unique_ptr<QTranslator> qt_;
    std::unique_ptr<QTranslator> klawisze_;
};

// Full path of the main library file (the one this code is linked into).
QString SciezkaBibliotekiModulu();

// Shows the main window for a configured connection; replaced in tests.
// Returns the closed window, freed by the run after the connection.
using TPokazOknoGlowne = std::function<std::unique_ptr<QObject>(
    TPolaczenie&, q7::IQ7PubliczneApi*, const QByteArray& ikona)>;
void UstawPokazOknaGlownego(TPokazOknoGlowne pokaz);

// Where the run takes the host's folder and the main library from; empty texts restore the
// defaults (the host executable's folder and this library's file). For tests.
void UstawSciezkiUruchomienia(const QString& sciezkaHosta, const QString& sciezkaModulu);

// The run: formats and language, host reads, connection, main window, and the clean-up on
// every way out.
void UruchomModul(q7::IQ7PubliczneApi* api);

}  // namespace tavik
