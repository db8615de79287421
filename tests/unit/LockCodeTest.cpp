#include "pages/LockCode.h"

#include <gtest/gtest.h>

TEST(LockCode, PacksFourCharactersFirstInTheLowestByte)
{
    struct Case
    {
        const char* utf8;
        std::optional<int> code;
    } cases[] = {
        {"****", 0x2a2a2a2a},
        {"abcd", 0x64636261},
        {"1 ~!", 0x217e2031},
        {"abc", std::nullopt},
        {"", std::nullopt},
        {"abcde", std::nullopt},
        // Not typed (the box takes printable ASCII only), but shown from the
        // speaker's bytes: they pack back to the same bytes.
        {"\xc3\xa9"
         "abc",
         0x636261e9},
        // Beyond one byte per character: the first four bytes of the UTF-8 form.
        {"\xe2\x82\xac"
         "abc",
         0x61ac82e2},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(LockCode::pack(juce::String::fromUTF8(c.utf8)), c.code);
    }
}

TEST(LockCode, EveryTypedCodeShowsBackAsTheSameText)
{
    const auto& allowed = LockCode::allowedCharacters();
    EXPECT_EQ(allowed.length(), 95);
    EXPECT_EQ(allowed[0], (juce::juce_wchar) ' ');
    EXPECT_EQ(allowed.getLastCharacter(), (juce::juce_wchar) '~');
    for (int i = 0; i < allowed.length(); ++i)
    {
        const auto text =
            juce::String::charToString(allowed[i]) + "x" + juce::String::charToString(allowed[94 - i]) + "0";
        const auto code = LockCode::pack(text);
        ASSERT_TRUE(code.has_value()) << text;
        EXPECT_EQ(LockCode::text(*code), text);
    }

    // Shown up to the first zero byte; high bytes as the character of that number.
    EXPECT_EQ(LockCode::text(0), "");
    EXPECT_EQ(LockCode::text(0x00636261), "abc");
    EXPECT_EQ(LockCode::text(0x61006261), "ab");
    EXPECT_EQ(LockCode::text((int) 0xffe96261), juce::String::fromUTF8("ab\xc3\xa9\xc3\xbf"));
    EXPECT_EQ(LockCode::pack(LockCode::text((int) 0xffe96261)), (int) 0xffe96261);
}
