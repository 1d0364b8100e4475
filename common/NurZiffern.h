#pragma once

#include <string_view>

// True when the text is not empty and every character is one of "0" to "9".
// Written for any character type, so Digitor (bytes) and the program (UTF-16) share it.
template <typename Zeichen>
constexpr bool NurZiffern(std::basic_string_view<Zeichen> text) noexcept
{
    if (text.empty())
        return false;
    for (Zeichen c : text)
        if (c < Zeichen('0') || c > Zeichen('9'))
            return false;
    return true;
}

constexpr bool NurZiffern(std::string_view text) noexcept
{
    return NurZiffern<char>(text);
}
constexpr bool NurZiffern(std::u16string_view text) noexcept
{
    return NurZiffern<char16_t>(text);
}
