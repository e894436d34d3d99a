// What the preview window shows: a message before it is sent, in test mode or from the sent-mail
// register, or the report of a batch. The window itself is ui/UFrmHtmlView; whoever sends
// (below the windows) is handed a function that shows it.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace tavik {

struct TPodglad {
    enum : int {
        Widok = 1,          // one button "Zamknij"; attachments shown only when there are any
        Potwierdzenie = 2,  // "Pomiń" and "Wyślij"; attachments always shown
        Raport = 4,         // the batch report: caption and title "Raport", no attachments
    };
    QString Html;  // the page to show
    int Tryb = Widok;
    QString Temat;            // shown as "Temat: " + Temat above the page (modes 1 and 2)
    QStringList Zalaczniki;   // attachment paths in their order
    QString Logo;             // picture file shown where the page refers to "cid:logo_small"
    QString Podpis;           // window caption; empty: "Podgląd" (mode 4 always "Raport")
    bool Maksymalizuj = false;
};

// Shows the preview modally; true when the user chose "Pomiń" (mode 2).
using TPokazPodglad = std::function<bool(const TPodglad&)>;

}  // namespace tavik
