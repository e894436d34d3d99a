// How a window runs its commands: every command, timer and close step of a window runs through
// Wykonaj, so that whatever it throws is shown to the user and never leaves a Qt event handler.
// Qt cannot unwind through its event loop: an exception that leaves a handler ends in the
// host's process going down, with the user's other work.
//
//   connect(akcja, &QAction::triggered, this, Bezpiecznie(&polaczenie_, [this] { Edycja(); }));
//   // or, inside a handler:
//   Wykonaj(&polaczenie_, [&] { zapiszUklad(); });
#pragma once

#include <exception>
#include <functional>
#include <utility>

namespace tavik {

class TPolaczenie;

// Runs the command to its end. What escapes it is shown through the prompts service: a
// database error with the server's text, a lost connection as the connection-failure message
// of TPolaczenie::TekstBledu (when a connection is given), anything else with its text. An
// operation stopped on request (TPrzerwanie) ends quietly. True when the command ran through.
bool Wykonaj(TPolaczenie* polaczenie, const std::function<void()>& polecenie) noexcept;

// Shows an exception caught by the caller (std::current_exception()) as Wykonaj does.
void ZglosBlad(TPolaczenie* polaczenie, std::exception_ptr blad) noexcept;

// A slot that runs `polecenie` through Wykonaj.
template <class F>
auto Bezpiecznie(TPolaczenie* polaczenie, F polecenie) {
    return [polaczenie, polecenie = std::move(polecenie)] { Wykonaj(polaczenie, polecenie); };
}

}  // namespace tavik
