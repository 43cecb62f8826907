// SPDX-License-Identifier: MIT
#include "programa.h"

#include <gtest/gtest.h>

namespace {

// The key read acts as atoi's number would: the number written, modulo 26, worked out apart
// from the code, whatever its length.
TEST(lerChave, ageComoONumeroEscrito) {
    const struct {
        const char* texto;
        std::int32_t resto;  // 0 to 25
    } casos[] = {
        {"3", 3},
        {"-3", 23},
        {"+3", 3},
        {"  \t\n\v\f\r42", 16},
        {"12abc", 12},
        {"7 8", 7},
        {"0x1A", 0},
        {"", 0},
        {"abc", 0},
        {"-", 0},
        {"+-3", 0},
        {"--3", 0},
        {"- 3", 0},
        {"\2403", 0},  // a blank only in some locales
        // The codes just outside the blanks and the digits end the number.
        {"\b3", 0},
        {"\0163", 0},
        {"/3", 0},
        {"3:4", 3},
        {"-0", 0},
        {"00000000000000000000000000005", 5},
        // The 32-bit ends, and past them.
        {"2147483647", 23},
        {"-2147483648", 2},
        {"2147483648", 24},
        {"-2147483649", 1},
        {"-21474836480", 20},
        {"4294967299", 25},
        {"99999999999999999999", 21},
        {"-99999999999999999999", 5},
        {"10000000000000000000000000000000000000007xyz", 23},
        {"-10000000000000000000000000000000000000007", 3},
    };
    for (const auto& caso : casos) {
        const std::int32_t chave = lerChave(caso.texto);
        EXPECT_EQ((chave % 26 + 26) % 26, caso.resto) << caso.texto;
    }
}

}  // namespace
