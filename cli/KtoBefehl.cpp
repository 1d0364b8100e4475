#include "cli/Befehle.h"

#include <ostream>

int befehlKto(const std::vector<std::string>&, std::istream&, std::ostream&, std::ostream& fehler)
{
    fehler << "Der Befehl kto ist noch nicht verfügbar.\n";
    return 1;
}
