// How an editing window closes: Escape, "Anuluj" and the close box all reach the dialog's
// reject(); a window holding unsaved changes then asks "Zapisać zmiany?" instead of throwing
// them away. Ctrl+S saves in every editing window, as its save button does.
//
//   void TFrmX::reject() {
//       ZamknijPoPytaniu(*this, Zmieniono(), [this] { BtnZapiszClick(); });
//   }
//   // in the constructor:
//   DodajSkrotZapisu(*this, zapisz_);
#pragma once

#include <functional>

class QDialog;
class QPushButton;

namespace tavik {

// Without changes the window closes at once (rejected). With changes: "Tak" runs `zapisz` (which
// closes the window when the save succeeds and leaves it open otherwise), "Nie" closes without
// saving, "Anuluj" keeps the window open as it is.
void ZamknijPoPytaniu(QDialog& okno, bool zmieniono, const std::function<void()>& zapisz);

// Ctrl+S anywhere in the window clicks `zapisz` (when it is enabled); its tooltip says so.
void DodajSkrotZapisu(QDialog& okno, QPushButton* zapisz);

}  // namespace tavik
