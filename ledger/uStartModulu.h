// The module's start without a window: the main database (and its logged-in user), the settings
// store, the database of the host's current company, the module's tables at the current schema,
// and the monthly ledger on top. The main window, the batch refresh, the demo and the refresh
// benchmark all start this way; each shows what went wrong in its own way, so the start itself
// never says anything to the user except through the schema upgrade (UzupelnijSchemat), whose
// messages go through the prompts service as they always have.
#pragma once

#include <QString>

#include <functional>
#include <memory>

namespace tavik {

class TPolaczenie;
class TRaport;
class TParametry;
class TInfoFirmy;

enum class TWynikStartu {
    Udany,
    BladBazyGlownej,  // main database not opened, or its users not read: Blad() says which and why
    BladBazyFirmy,    // the current company's database not opened: Blad() says which and why
    BladSchematu,     // tables not at the current version: UzupelnijSchemat has shown its message
};

// What a caller does between the steps, in this order. A step that throws ends the start there;
// the exception goes on to the caller, and what was made so far stays.
struct TKrokiStartu {
    std::function<void()> PoBazieGlownej;  // main database open, settings store made
    std::function<void()> PoBazieFirmy;    // the company database open as well
    std::function<void()> PoSchemacie;     // tables current; the ledger object is made right after
};

class TStartModulu {
public:
    // The connection must be configured; the reporter shows the schema upgrade and is the one
    // the ledger object reports to. Both outlive the start object.
    TStartModulu(TPolaczenie& polaczenie, TRaport& raport);
    ~TStartModulu();
    TStartModulu(const TStartModulu&) = delete;
    TStartModulu& operator=(const TStartModulu&) = delete;

    // The connection alone: main database, settings store, company database.
    TWynikStartu Polacz(const TKrokiStartu& kroki = {});
    // The whole start: Polacz, then the schema (under the host lock "VX_UPDATE"), then the
    // ledger object. Database errors other than a database that cannot be opened are thrown
    // as fb::Error, for the caller to show as its other errors.
    TWynikStartu Uruchom(const TKrokiStartu& kroki = {});

    // Why the connection failed, as the connection names it (TPolaczenie::OstatniBlad); empty
    // for any other outcome.
    const QString& Blad() const { return blad_; }

    // Made once the main database is open (settings) and at the end of a full start (ledger);
    // null before.
    TParametry* Parametry() const { return parametry_.get(); }
    TInfoFirmy* InfoFirmy() const { return info_.get(); }

private:
    TWynikStartu nieudany(TWynikStartu wynik);

    TPolaczenie& polaczenie_;
    TRaport& raport_;
    QString blad_;
    // The ledger object refers to the settings: declared after them, it goes first.
    std::unique_ptr<TParametry> parametry_;
    std::unique_ptr<TInfoFirmy> info_;
};

}  // namespace tavik
