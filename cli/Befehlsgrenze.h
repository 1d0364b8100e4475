#pragma once

#include <QString>
#include <functional>
#include <iosfwd>

// The boundary of a command: runs its work and returns its exit code. A VeldraFehler prints its German message;
// running out of memory, or any other failure nobody foresaw, prints one German sentence naming the file the
// command works on. Nothing is written then, since every file is written whole at the end. Exit code 1.
int befehlAusfuehren(const QString& datei, std::ostream& fehler, const std::function<int()>& arbeit);

// The last resort of main(): the same sentences without a file.
int unerwarteterFehler(std::ostream& fehler, bool speicher);
