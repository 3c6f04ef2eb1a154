#include "presets/DocumentLimits.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

namespace
{
using DocumentLimits::maxNestingDepth;

bool startsWith (std::string_view text, std::string_view prefix)
{
    return text.substr (0, prefix.size()) == prefix;
}

// The rest of the text after the first `terminator`, or nothing when it never comes.
std::optional<std::string_view> after (std::string_view text, std::string_view terminator)
{
    const auto found = text.find (terminator);

    if (found == std::string_view::npos)
        return std::nullopt;

    return text.substr (found + terminator.size());
}

bool isAsciiDigit (char c) { return c >= '0' && c <= '9'; }

bool isAsciiLetter (char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool isAsciiHexDigit (char c) { return isAsciiDigit (c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

bool isAsciiNameChar (char c)
{
    return isAsciiLetter (c) || isAsciiDigit (c) || c == '_' || c == '-' || c == ':' || c == '.';
}

bool isXmlSpace (char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view skipSpace (std::string_view text)
{
    while (! text.empty() && isXmlSpace (text.front()))
        text.remove_prefix (1);

    return text;
}

// Strict UTF-8: JUCE's text pointers step over as many bytes as a lead byte announces, so a
// broken sequence can take them past the end of the text. This also refuses overlong forms,
// surrogates and code points beyond U+10FFFF.
bool isUtf8 (std::string_view text)
{
    while (! text.empty())
    {
        const auto lead = static_cast<unsigned char> (text.front());
        const size_t length = lead < 0x80 ? 1 : lead >= 0xc2 && lead <= 0xdf ? 2 : lead >= 0xe0 && lead <= 0xef ? 3
                            : lead >= 0xf0 && lead <= 0xf4 ? 4 : 0;

        if (length == 0 || text.size() < length)
            return false;

        auto codePoint = static_cast<juce::uint32> (lead & (length == 1 ? 0x7f : 0x7f >> length));

        for (size_t i = 1; i < length; ++i)
        {
            const auto continuation = static_cast<unsigned char> (text[i]);

            if ((continuation & 0xc0) != 0x80)
                return false;

            codePoint = (codePoint << 6) | (continuation & 0x3fu);
        }

        const juce::uint32 smallestOfLength[] { 0, 0, 0x80, 0x800, 0x10000 };

        if (codePoint < smallestOfLength[length] || codePoint > 0x10ffff || (codePoint >= 0xd800 && codePoint <= 0xdfff))
            return false;

        text.remove_prefix (length);
    }

    return true;
}

// The five named references and numeric ones: JUCE reads each up to its semicolon.
std::optional<std::string_view> afterEntity (std::string_view text)
{
    for (const std::string_view named : { "&amp;", "&lt;", "&gt;", "&quot;", "&apos;" })
        if (startsWith (text, named))
            return text.substr (named.size());

    const auto hex = startsWith (text, "&#x") || startsWith (text, "&#X");
    const auto digitsStart = hex ? 3u : startsWith (text, "&#") ? 2u : 0u;

    if (digitsStart == 0)
        return std::nullopt;

    const auto maxDigits = hex ? 8u : 12u;
    auto end = digitsStart;

    while (end < text.size() && end - digitsStart < maxDigits
           && (hex ? isAsciiHexDigit (text[end]) : isAsciiDigit (text[end])))
        ++end;

    if (end == digitsStart || end >= text.size() || text[end] != ';')
        return std::nullopt;

    return text.substr (end + 1);
}

// A start tag after its "<": the name, then attributes written name="value" or name='value'.
std::optional<std::string_view> afterStartTag (std::string_view text, bool& selfClosing)
{
    const auto name = std::find_if_not (text.begin(), text.end(), isAsciiNameChar) - text.begin();

    if (name == 0)
        return std::nullopt;

    text.remove_prefix (static_cast<size_t> (name));

    for (;;)
    {
        text = skipSpace (text);

        if (startsWith (text, "/>") || startsWith (text, ">"))
        {
            selfClosing = text.front() == '/';
            return text.substr (selfClosing ? 2 : 1);
        }

        const auto attribute = std::find_if_not (text.begin(), text.end(), isAsciiNameChar) - text.begin();
        text = skipSpace (text.substr (static_cast<size_t> (attribute)));

        if (attribute == 0 || ! startsWith (text, "="))
            return std::nullopt;

        text = skipSpace (text.substr (1));

        if (text.empty() || (text.front() != '"' && text.front() != '\''))
            return std::nullopt;

        const auto quote = text.front();
        text.remove_prefix (1);

        while (! text.empty() && text.front() != quote)
        {
            const auto c = text.front();
            const auto rest = c == '&' ? afterEntity (text) : c == 0 ? std::nullopt : std::optional (text.substr (1));

            if (! rest)
                return std::nullopt;

            text = *rest;
        }

        if (text.empty())
            return std::nullopt;

        text.remove_prefix (1);
    }
}

// The deepest element nesting of well-formed UTF-8 text, where JUCE's parser recurses exactly
// that deep; nothing for text outside this plain form.
std::optional<int> wellFormedDepth (std::string_view text)
{
    int depth = 0;
    int deepest = 0;

    while (! text.empty())
    {
        const auto c = text.front();
        std::optional<std::string_view> rest;

        if (startsWith (text, "<!--"))
            rest = after (text.substr (4), "-->");
        else if (startsWith (text, "<![CDATA["))
            rest = after (text.substr (9), "]]>");
        else if (startsWith (text, "<?"))
            rest = after (text.substr (2), "?>");
        else if (startsWith (text, "</"))
        {
            if (depth-- == 0)
                return std::nullopt;

            rest = after (text.substr (2), ">");
        }
        else if (c == '<')
        {
            bool selfClosing = false;
            rest = afterStartTag (text.substr (1), selfClosing);

            if (! selfClosing)
                deepest = std::max (deepest, ++depth);
        }
        else if (c == '&')
            rest = afterEntity (text);
        else if (c != 0)
            rest = text.substr (1);

        if (! rest)
            return std::nullopt;

        text = *rest;
    }

    return deepest;
}

// JUCE's parser passes over a processing instruction inside an element as if it were space, then
// steps back before it to read text, and so loops for ever when text follows. Ours hold only
// the XML declaration, at the very start.
bool hasProcessingInstructionAfterDeclaration (std::string_view text)
{
    text = skipSpace (text);

    if (startsWith (text, "<?"))
        text = after (text.substr (2), "?>").value_or (std::string_view());

    return text.find ("<?") != std::string_view::npos;
}

// JUCE parses an unknown entity's name as markup when it starts with "<", and then reads past
// the end of its copy of that name. It also turns "&#...;" into whatever number it reads, a
// surrogate or a value beyond Unicode too, which then stands in the document as bytes that are
// not UTF-8: its next save could not be restored. Ours hold only the five named references and
// numeric ones that name a character.
bool hasBadReference (std::string_view text)
{
    for (auto found = text.find ('&'); found != std::string_view::npos; found = text.find ('&', found + 1))
    {
        const auto reference = text.substr (found);

        if (! afterEntity (reference))
            return true;

        if (! startsWith (reference, "&#"))
            continue;

        const auto hex = startsWith (reference, "&#x") || startsWith (reference, "&#X");
        const auto digits = reference.substr (hex ? 3 : 2, reference.find (';') - (hex ? 3 : 2));
        const auto codePoint = std::stoll (std::string (digits), nullptr, hex ? 16 : 10);

        if (codePoint > 0x10ffff || (codePoint >= 0xd800 && codePoint <= 0xdfff))
            return true;
    }

    return false;
}

bool containsIgnoringCase (std::string_view text, std::string_view word)
{
    const auto upper = [] (char c) { return c >= 'a' && c <= 'z' ? static_cast<char> (c - 'a' + 'A') : c; };

    return std::search (text.begin(), text.end(), word.begin(), word.end(), [upper] (char a, char b) { return upper (a) == upper (b); })
        != text.end();
}
} // namespace

bool DocumentLimits::isSafeJson (const juce::String& text)
{
    int depth = 0;
    char quote = 0;
    bool minusAwaitsItsNumber = false;

    // JUCE's parser reads up to the first zero byte; brackets inside strings do not count.
    for (auto* c = text.toRawUTF8(); *c != 0; ++c)
    {
        if (quote != 0)
        {
            if (*c == '\\' && c[1] != 0)
                ++c;
            else if (*c == quote)
                quote = 0;

            continue;
        }

        // Any byte of a multi-byte character could be part of a space the parser skips.
        if (juce::CharacterFunctions::isWhitespace (*c) || static_cast<unsigned char> (*c) >= 0x80)
            continue;

        minusAwaitsItsNumber = *c == '-' && depth > 0;

        if (*c == '"' || *c == '\'')
            quote = *c;
        else if (*c == '[' || *c == '{')
        {
            if (++depth > maxNestingDepth)
                return false;
        }
        else if ((*c == ']' || *c == '}') && depth > 0)
            --depth;
    }

    return ! minusAwaitsItsNumber;
}

bool DocumentLimits::isSafeXml (const char* bytes, int numBytes)
{
    const std::string_view text (bytes, static_cast<size_t> (numBytes));

    if (! isUtf8 (text) || containsIgnoringCase (text, "<!DOCTYPE") || hasProcessingInstructionAfterDeclaration (text)
        || hasBadReference (text))
        return false;

    // Text of any other form: each level of JUCE's recursion starts at a "<" of its own.
    const auto depth = wellFormedDepth (text).value_or (static_cast<int> (std::count (text.begin(), text.end(), '<')));
    return depth <= maxNestingDepth;
}
