// The windows' side of the prompts service and of a program's end: what needs the widget
// library, kept apart so that a program without windows (the batch tools) does not load it.
#pragma once

namespace tavik {

// Makes message boxes and Qt's file dialogs (with the module's file list) the default of the
// prompts service (platform/pytania) in this program. A box is shown only while there is a
// QApplication and the program is not ending; otherwise a message goes to the log and a
// question is answered "no".
void UzyjPytanOkien();

// Closes every window as the close box would, the innermost modal one first: closing it lets
// the command that opened it run to its end, and the window below it closes after that command
// (a window closed while a command of its own runs waits for it). What a program with windows
// hands to TZakonczenieProgramu.
void ZamknijOkna();

}  // namespace tavik
