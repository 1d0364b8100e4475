#include "cli/Befehle.h"

#include "digitor/Digitor.h"

#include <istream>
#include <ostream>
#include <string>
#include <string_view>

namespace {

constexpr std::string_view kAufruf = "Aufruf: veldra-cli kto KONTONR METHODE [BLZ]\n"
                                     "        veldra-cli kto --stdin   (Zeilen METHODE<Tab>KONTONR<Tab>BLZ)\n";

// Output collects here and goes out in large pieces: a batch of millions of lines must not flush per line.
class Ausgabe {
public:
    explicit Ausgabe(std::ostream& aus) : aus_(aus) { puffer_.reserve(kGroesse + 2); }
    ~Ausgabe() { leeren(); }
    void zeile(bool gueltig)
    {
        puffer_ += gueltig ? "1\n" : "0\n";
        if (puffer_.size() >= kGroesse)
            leeren();
    }
    void leeren()
    {
        aus_.write(puffer_.data(), static_cast<std::streamsize>(puffer_.size()));
        puffer_.clear();
    }

private:
    static constexpr std::size_t kGroesse = 1 << 16;
    std::ostream& aus_;
    std::string puffer_;
};

// One line METHODE<Tab>KONTONR[<Tab>BLZ], a CR before the line end tolerated. False when the line has fewer
// than two or more than three fields.
bool zeilePruefen(std::string_view zeile, bool& gueltig)
{
    if (!zeile.empty() && zeile.back() == '\r')
        zeile.remove_suffix(1);
    const std::size_t tab1 = zeile.find('\t');
    if (tab1 == std::string_view::npos)
        return false;
    const std::string_view methode = zeile.substr(0, tab1);
    std::string_view rest = zeile.substr(tab1 + 1);
    const std::size_t tab2 = rest.find('\t');
    const std::string_view konto = rest.substr(0, tab2);
    std::string_view blz;
    if (tab2 != std::string_view::npos) {
        blz = rest.substr(tab2 + 1);
        if (blz.find('\t') != std::string_view::npos)
            return false;
    }
    gueltig = digitor::KtoNrPruefen(konto, blz, methode);
    return true;
}

int stapelPruefen(std::istream& ein, std::ostream& aus, std::ostream& fehler)
{
    // No well-formed line comes near this: three fields of at most 255 characters each.
    constexpr std::size_t kLaengsteZeile = 4096;
    Ausgabe ausgabe(aus);
    long long zeilennummer = 0;
    long long falscheZeilen = 0;

    auto beantworte = [&](std::string_view zeile, bool zuLang) {
        ++zeilennummer;
        bool gueltig = false;
        if (zuLang || !zeilePruefen(zeile, gueltig)) {
            ++falscheZeilen;
            // Still one answer per line, so that the answers line up with the input.
            ausgabe.zeile(false);
            if (falscheZeilen <= 10)
                fehler << "Zeile " << zeilennummer
                       << ": erwartet wird METHODE<Tab>KONTONR<Tab>BLZ; die Zeile wurde mit 0 beantwortet.\n";
            return;
        }
        ausgabe.zeile(gueltig);
    };

    // Read in blocks straight from the stream buffer; most lines lie whole inside a block and are checked
    // where they stand, only a line cut by a block boundary is gathered first.
    std::streambuf& quelle = *ein.rdbuf();
    std::string block(1 << 16, '\0');
    std::string angefangen;
    bool zuLang = false;
    auto sammle = [&](std::string_view teil) {
        if (zuLang || angefangen.size() + teil.size() > kLaengsteZeile)
            zuLang = true;
        else
            angefangen.append(teil);
    };
    for (;;) {
        const std::streamsize gelesen = quelle.sgetn(block.data(), static_cast<std::streamsize>(block.size()));
        if (gelesen <= 0)
            break;
        std::string_view rest(block.data(), static_cast<std::size_t>(gelesen));
        for (std::size_t ende; (ende = rest.find('\n')) != std::string_view::npos; rest.remove_prefix(ende + 1)) {
            if (angefangen.empty() && !zuLang) {
                beantworte(rest.substr(0, ende), ende > kLaengsteZeile);
            } else {
                sammle(rest.substr(0, ende));
                beantworte(angefangen, zuLang);
                angefangen.clear();
                zuLang = false;
            }
        }
        sammle(rest);
    }
    if (!angefangen.empty() || zuLang)
        beantworte(angefangen, zuLang);
    ausgabe.leeren();
    aus.flush();

    if (falscheZeilen > 10)
        fehler << "Insgesamt " << falscheZeilen << " Zeilen hatten nicht die Form METHODE<Tab>KONTONR<Tab>BLZ.\n";
    if (!aus) {
        fehler << "Die Ergebnisse konnten nicht vollständig ausgegeben werden.\n";
        return 1;
    }
    return falscheZeilen == 0 ? 0 : 1;
}

} // namespace

int befehlKto(const std::vector<std::string>& argumente, std::istream& ein, std::ostream& aus, std::ostream& fehler)
{
    const bool stapel = !argumente.empty() && argumente[0] == "--stdin";
    if (stapel && argumente.size() == 1)
        return stapelPruefen(ein, aus, fehler);
    if (!stapel && (argumente.size() == 2 || argumente.size() == 3)) {
        const std::string_view blz = argumente.size() == 3 ? std::string_view(argumente[2]) : std::string_view();
        aus << (digitor::KtoNrPruefen(argumente[0], blz, argumente[1]) ? "1\n" : "0\n");
        return 0;
    }
    fehler << "Falscher Aufruf von kto.\n" << kAufruf;
    return 1;
}
