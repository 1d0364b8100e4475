#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <compare>
#include <cstdint>
#include <optional>

// A euro amount as a signed 64-bit count of ten-thousandths: exact, never a double.
class Betrag {
public:
    constexpr Betrag() = default;
    static constexpr Betrag ausZehntausendsteln(std::int64_t wert)
    {
        Betrag b;
        b.m_wert = wert;
        return b;
    }
    static constexpr Betrag ausCent(std::int64_t cent) { return ausZehntausendsteln(cent * 100); }

    // German decimal notation: optional blanks around, optional sign, digits, at most one ",";
    // more than four decimals are rounded (halves away from zero). No thousands dots: callers remove them.
    // Empty optional when the text is no number or out of range.
    static std::optional<Betrag> lesen(QStringView text);

    // The amount rule for every amount that enters the list (typed, CSV, imports): digits, thousands points
    // only between groups of exactly three digits, optionally a comma with at most two decimals; blanks around
    // are allowed, a sign is not. "12.50", "1.5", "1,005" and "1,234.56" are refused rather than read as
    // something the user may not have meant. A missing integer part (",5") reads as 0.
    static std::optional<Betrag> ausBetragsText(QStringView text);
    // The amount of a SEPA file (xs:decimal as the schema writes it): digits, optionally "." and decimals;
    // decimals beyond the second only when they are zeros, so that no value is rounded. No sign.
    static std::optional<Betrag> ausSepaText(QStringView text);

    constexpr std::int64_t zehntausendstel() const { return m_wert; }

    // "#,##0.00": thousands dots, decimal comma, two decimals rounded halves away from zero.
    QString alsBetragsText() const;
    // Shortest writing with a decimal comma: no thousands dots, no trailing zeros, no comma for a whole number.
    QString kuerzesteForm() const;
    // Digits, "." and exactly two decimals (rounded), no thousands separator.
    QString alsSepaText() const;
    // The same text in a buffer of its own, without allocating: a writer of a million amounts needs it so.
    struct SepaZiffern {
        char text[32];
        int anfang = 32;
        QByteArrayView ansicht() const { return QByteArrayView(text + anfang, 32 - anfang); }
    };
    SepaZiffern alsSepaZiffern() const;

    // Adding saturates instead of overflowing; the sums the program forms stay far inside the range.
    bool addieren(Betrag b);

    constexpr auto operator<=>(const Betrag&) const = default;
    friend constexpr Betrag operator+(Betrag a, Betrag b) { return ausZehntausendsteln(a.m_wert + b.m_wert); }
    friend constexpr Betrag operator-(Betrag a, Betrag b) { return ausZehntausendsteln(a.m_wert - b.m_wert); }

private:
    std::int64_t m_wert = 0;
};

// The largest amount one transfer may carry: 999.999.999,99.
inline constexpr Betrag kHoechstbetrag = Betrag::ausCent(99999999999);
