// One complete run of the module, from the host's API to the closed main window.
#pragma once

#include "host/api/Q7Interfejsy.h"
#include "host/api/Q7Runtime.h"

#include <QString>

#include <QObject>

#include <functional>
#include <memory>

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

// The run: formats, host reads, connection, main window, and the clean-up on every way out.
void UruchomModul(q7::IQ7PubliczneApi* api);

}  // namespace tavik
