/*
 * Table tests for DocumentLimits' JSON and XML checks, each case pairing a text with the verdict
 * it must get. They probe depth exactly at maxNestingDepth and one level past it. They show that
 * brackets or tags inside strings, comments and CDATA add no depth. They also cover entity,
 * reference, encoding and truncation forms that must be refused.
 */
#include <gtest/gtest.h>

#include "presets/DocumentLimits.h"

#include <string>

namespace
{
// Taken from the header, so the boundary cases move with the real limit.
constexpr int limit = DocumentLimits::maxNestingDepth;

std::string repeated (const std::string& text, int times)
{
    std::string result;

    // Zero or negative counts give an empty string.
    for (int i = 0; i < times; ++i)
        result += text;

    return result;
}

struct Case
{
    const char* description;
    std::string text;
    bool safe;
};
} // namespace

TEST (DocumentLimits, JsonIsRefusedWhereJucesParserWouldOverflowOrOverread)
{
    // A negative number is accepted when it is complete. A minus sign is refused only when the
    // text ends after it or only spaces follow, unless the document has already closed before it.
    // Brackets after an escaped quote are still inside the string, so they add no depth.
    const Case cases[] = {
        { "a preset file", R"({"parameters": {"WET": -0.5}, "version": "1.0.0"})", true },
        { "arrays nested to the limit", repeated ("[", limit) + repeated ("]", limit), true },
        { "one level deeper", repeated ("[", limit + 1), false },
        { "brackets inside a string", "[\"" + repeated ("[", 2 * limit) + "\"]", true },
        { "brackets after an escaped quote", "[\"\\\"" + repeated ("{", 2 * limit) + "\"]", true },
        { "brackets inside a single-quoted string", "['" + repeated ("[", 2 * limit) + "']", true },
        { "a value cut off after its minus sign", R"({"parameters": {"WET": -)", false },
        { "a minus sign followed by spaces only", "[- \n", false },
        { "a minus sign after the document has ended", R"({"WET": 1} -)", true },
    };

    for (const auto& c : cases)
        EXPECT_EQ (DocumentLimits::isSafeJson (c.text), c.safe) << c.description;
}

TEST (DocumentLimits, XmlIsRefusedWhereJucesParserWouldOverflowHangOrOverread)
{
    const std::string declaration = R"(<?xml version="1.0" encoding="UTF-8"?> )";
    // The root counts as the first level, so nested(limit) sits exactly at the limit and
    // nested(limit + 1) is one past it.
    const auto nested = [] (int levels) { return repeated ("<a>", levels) + repeated ("</a>", levels); };

    // Tags whose attribute values hold '</a>' or '/>' still open an element, so limit + 1 of them
    // is too deep. After a malformed tag, ten empty elements pass, but limit open-and-close pairs
    // are refused. Only the five predefined XML entities and well-formed numeric references pass,
    // and the hexadecimal marker may be a capital X.
    const Case cases[] = {
        { "a saved state", declaration + R"(<Parameters currentPreset="Caf&#233; &amp; co"><PARAM id="WET" value="25.0"/></Parameters>)", true },
        { "elements nested to the limit", declaration + nested (limit), true },
        { "one level deeper", declaration + nested (limit + 1), false },
        { "empty elements side by side", "<r>" + repeated ("<a/>", 2 * limit) + "</r>", true },
        { "closing tags inside attribute values", repeated (R"(<a x="</a>">)", limit + 1), false },
        { "'/>' inside attribute values", repeated (R"(<a x='/>'>)", limit + 1), false },
        { "markup inside a comment and CDATA", "<r><!--" + repeated ("<a>", 2 * limit) + "--><![CDATA[" + repeated ("<a>", 2 * limit) + "]]></r>", true },
        { "a malformed tag, then few elements", "<r><a b c>" + repeated ("<a/>", 10), true },
        { "a malformed tag, then many elements", "<r><a b c>" + repeated ("<a></a>", limit), false },
        { "an unknown entity whose name JUCE reads as markup", "<r>&" + repeated ("<a>", limit) + ";</r>", false },
        { "an unknown entity whose markup holds a cut-off reference", "<a>&<M>&#xc;</a>", false },
        { "an entity HTML knows but XML does not", "<r>&nbsp;</r>", false },
        { "an ampersand on its own", "<r>a & b</r>", false },
        { "a hexadecimal reference with a capital X", "<r>&#X41;</r>", true },
        { "a document type", "<!DOCTYPE r><r/>", false },
        { "a processing instruction inside an element", "<r><?pi?>text</r>", false },
        { "a reference to a surrogate", "<r>&#xD800;</r>", false },
        { "a reference beyond Unicode", "<r>&#1114112;</r>", false },
        { "a reference cut off at the end", "<r>&#x", false },
        { "a byte sequence that is not UTF-8", "<r>\xc3x</r>", false },
        { "an overlong UTF-8 form", "<r>\xc0\xbc</r>", false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (DocumentLimits::isSafeXml (c.text.data(), static_cast<int> (c.text.size())), c.safe) << c.description;
}
