#include "cli/Befehlsgrenze.h"

#include "platform/VeldraFehler.h"

#include <new>
#include <ostream>

namespace {

// Built before anything goes wrong: when memory has run out, a message must not need any.
const char* const kSpeicher = "Der Arbeitsspeicher reicht nicht aus.";
const char* const kUnerwartet = "Ein unerwarteter interner Fehler ist aufgetreten.";
const char* const kNichts = " Es wurde nichts geschrieben.\n";

int melden(std::ostream& fehler, const QString& datei, const char* grund)
{
    try {
        if (!datei.isEmpty()) {
            fehler << "Die Datei " << datei.toStdString() << " konnte nicht verarbeitet werden. " << grund << kNichts;
            return 1;
        }
    } catch (...) {
        // the name itself no longer fits: the sentence without it
    }
    fehler << grund << kNichts;
    return 1;
}

} // namespace

int befehlAusfuehren(const QString& datei, std::ostream& fehler, const std::function<int()>& arbeit)
{
    try {
        return arbeit();
    } catch (const VeldraFehler& f) {
        fehler << f.meldung().toStdString() << "\n";
        return 1;
    } catch (const std::bad_alloc&) {
        return melden(fehler, datei, kSpeicher);
    } catch (...) {
        return melden(fehler, datei, kUnerwartet);
    }
}

int unerwarteterFehler(std::ostream& fehler, bool speicher)
{
    return melden(fehler, {}, speicher ? kSpeicher : kUnerwartet);
}
