/*
 * Runs a window's command and turns whatever it throws into a message box, so that nothing thrown
 * gets past here. Wykonaj passes the caught exception to ZglosBlad, which rethrows it to sort it
 * by type. The order of the catches counts: std::bad_alloc is a std::exception too, so it must
 * stand before that one.
 */
#include "ui/uWykonanie.h"

#include "platform/pytania/Pytania.h"
#include "platform/fb/fb.h"
#include "db/uPolaczenie.h"

#include <new>

namespace tavik {

bool Wykonaj(TPolaczenie* polaczenie, const std::function<void()>& polecenie) noexcept {
    try {
        polecenie();
        return true;
    } catch (...) {
        ZglosBlad(polaczenie, std::current_exception());
        return false;
    }
}

void ZglosBlad(TPolaczenie* polaczenie, std::exception_ptr blad) noexcept {
    // An empty pointer holds nothing to show, and std::rethrow_exception must not be given one.
    if (!blad) return;
    try {
        QString tekst;
        try {
            std::rethrow_exception(blad);
        } catch (const TPrzerwanie&) {
            return;
        } catch (const fb::Error& e) {
            tekst = polaczenie ? polaczenie->TekstBledu(e) : e.message();
        } catch (const std::bad_alloc&) {
            tekst = QStringLiteral("Za mało pamięci, aby wykonać to polecenie.");
        } catch (const std::exception& e) {
            tekst = QString::fromUtf8(e.what());
        } catch (...) {
            tekst = QStringLiteral("Nieoczekiwany błąd programu.");
        }
        Pytania().Komunikat(tekst, TPytania::Ikona::Blad);
    } catch (...) {
        // Not even the message could be shown (no memory left); the event loop must go on.
    }
}

}  // namespace tavik
