// libFuzzer target over the amount rules: the German notation of the list and the SEPA notation of files.
// Each must agree with a plain regular expression of the same rule, keep the value of what it accepts, and
// give back a text that reads as the same value.
#include "platform/Betrag.h"

#include <QRegularExpression>
#include <cstdint>
#include <cstdlib>

namespace {

// White space around is Qt's trimming, the same in both; the expressions see the rest.
const QRegularExpression kDeutsch(QStringLiteral(R"(^(?:(\d{1,3}(?:\.\d{3})+|\d{1,12})(?:,(\d{0,2}))?|,(\d{1,2}))$)"));
const QRegularExpression kSepa(QStringLiteral(R"(^(?:(\d{1,12})(?:\.(\d{0,2})0*)?|\.(\d{1,2})0*)$)"));

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse)
{
    if (groesse > 64)
        return 0;
    const QString text = QString::fromLatin1(reinterpret_cast<const char*>(daten), qsizetype(groesse));

    const auto deutsch = Betrag::ausBetragsText(text);
    const QString kern = text.trimmed();
    const auto treffer = kDeutsch.match(kern);
    // Thousands points may make more than twelve digits pass the expression; the rule caps the digits.
    QString ganz = treffer.captured(1);
    ganz.remove(u'.');
    const bool erwartet = treffer.hasMatch() && ganz.size() <= 12;
    if (deutsch.has_value() != erwartet)
        std::abort();
    if (deutsch) {
        if (deutsch->zehntausendstel() < 0 || deutsch->zehntausendstel() % 100 != 0)
            std::abort();
        const auto zurueck = Betrag::ausBetragsText(deutsch->alsBetragsText());
        if (!zurueck || *zurueck != *deutsch)
            std::abort();
        const auto sepa = Betrag::ausSepaText(deutsch->alsSepaText());
        if (!sepa || *sepa != *deutsch)
            std::abort();
    }

    const auto sepa = Betrag::ausSepaText(text);
    if (sepa.has_value() != kSepa.match(kern).hasMatch())
        std::abort();
    if (sepa && Betrag::ausSepaText(sepa->alsSepaText()) != sepa)
        std::abort();
    return 0;
}
