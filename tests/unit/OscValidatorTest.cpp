/*
 * Tries isWellFormedOscMessage() on raw payloads, both valid ones and ones with a single kind of
 * damage. The table gives each payload a description, which also becomes the test's name, and the
 * expected verdict. A last test checks that the validator agrees with the OSC library's own
 * writer.
 */
#include "device/OscValidator.h"

#include <gtest/gtest.h>
#include <osc/OscOutboundPacketStream.h>

#include <cctype>
#include <string>
#include <vector>

namespace
{
using Bytes = std::vector<unsigned char>;

/** Bytes from a literal that may hold zeros: the literal's own terminator is
    left out. */
template <size_t N> Bytes bytes(const char (&text)[N])
{
    return Bytes(text, text + N - 1);
}

// `what` is used for the test's name as well as its printed form, so it must be unique among the
// rows.
struct Case
{
    const char* what;
    Bytes payload;
    bool wellFormed;
};

// Without this, ctest lists every row as a dump of its bytes.
void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.what;
}

// Test names may not contain spaces, so "float and int" becomes float_and_int. Descriptions that
// differ in punctuation alone would end up with the same name.
std::string describe(const ::testing::TestParamInfo<Case>& info)
{
    std::string name;
    // isalnum is undefined for negative values, which a plain char can have; hence the cast.
    for (const char* c = info.param.what; *c != 0; ++c)
        name += std::isalnum((unsigned char) *c) ? *c : '_';
    return name;
}

class OscValidatorCases : public ::testing::TestWithParam<Case>
{
};

// OSC strings end in one to four zeros that fill them up to a multiple of four bytes, so "/ab"
// takes 4 bytes and "/abc" takes 8. The accepted rows use the tags i, f and s; b, d and T are
// refused although OSC knows them. The arguments must end exactly where the payload does: "/delay"
// with a float and an int is 8 + 4 + 4 + 4 = 20 bytes.
TEST_P(OscValidatorCases, AcceptsOnlyWellFormedSpeakerMessages)
{
    const auto& c = GetParam();
    EXPECT_EQ(isWellFormedOscMessage(c.payload.data(), c.payload.size()), c.wellFormed);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Payloads, OscValidatorCases, ::testing::Values(
    Case{"query without arguments", bytes("/info\0\0\0,\0\0\0"), true},
    Case{"float and int", bytes("/delay\0\0,fi\0" "\x41\x48\0\0" "\0\0\0\xb4"), true},
    Case{"two strings and an int", bytes("/info\0\0\0,ssi\0\0\0\0" "AB\0\0" "V1.11\0\0\0" "\0\0\0\x02"), true},
    Case{"empty string argument", bytes("/a\0\0,s\0\0\0\0\0\0"), true},
    Case{"address filling its four bytes", bytes("/abc\0\0\0\0,\0\0\0"), true},

    Case{"empty", Bytes{}, false},
    Case{"length not a multiple of four", bytes("/info\0\0\0,\0\0"), false},
    Case{"bundle", bytes("#bundle\0\0\0\0\0\0\0\0\x01\xff\xff\xff\xfc"), false},
    Case{"address not starting with a slash", bytes("info\0\0\0\0,\0\0\0"), false},
    Case{"address not terminated", bytes("/abcdefg"), false},
    Case{"address padding not zero", bytes("/a\0x,\0\0\0"), false},
    Case{"no type tags", bytes("/abc\0\0\0\0"), false},
    Case{"type tags not starting with a comma", bytes("/ab\0fi\0\0\0\0\0\0\0\0\0\0"), false},
    Case{"type tags not terminated", bytes("/ab\0,fff"), false},
    Case{"type tag padding not zero", bytes("/ab\0,f\0\x01\0\0\0\0"), false},
    Case{"blob tag with size past the end", bytes("/ab\0,b\0\0\x7f\xff\xff\xf0"), false},
    Case{"double tag", bytes("/ab\0,d\0\0\0\0\0\0\0\0\0\0"), false},
    Case{"true tag without data", bytes("/ab\0,T\0\0"), false},
    Case{"int missing", bytes("/ab\0,i\0\0"), false},
    Case{"float cut short", bytes("/ab\0,ff\0\0\0\0\0"), false},
    Case{"string not terminated", bytes("/ab\0,s\0\0abcd"), false},
    Case{"string padding not zero", bytes("/ab\0,s\0\0ab\0x"), false},
    Case{"surplus bytes after the arguments", bytes("/ab\0,i\0\0\0\0\0\x01\0\0\0\0"), false},
    Case{"surplus bytes without arguments", bytes("/ab\0,\0\0\0\0\0\0\0"), false}),
    describe);
// clang-format on

TEST(OscValidator, AcceptsWhatTheLibraryWrites)
{
    char buffer[64];
    osc::OutboundPacketStream stream(buffer, sizeof buffer);
    // Takes 16 bytes for the address, 8 for the tags ",iis", 8 for the two ints and 12 for the
    // text: 44 in all. Among the shorter lengths tried below is 40, a multiple of four that cuts
    // the text before its terminator, so checking the length alone would not be enough.
    stream << osc::BeginMessage("/preset/name") << (osc::int32) 20 << (osc::int32) 0 << "INIT_DATA"
           << osc::EndMessage;
    EXPECT_TRUE(isWellFormedOscMessage(stream.Data(), stream.Size()));

    // Every shorter prefix of it is refused (cut inside a string or an argument).
    for (size_t size = 0; size < stream.Size(); ++size)
        EXPECT_FALSE(isWellFormedOscMessage(stream.Data(), size)) << size;
}
} // namespace
