// SPDX-License-Identifier: MIT
#include "programa.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(lerChave, comoAtoiDentroDos32Bits) {
    const struct {
        const char* texto;
        std::int32_t chave;
    } casos[] = {
        {"3", 3},
        {"-3", -3},
        {"+3", 3},
        {"  \t\n\v\f\r42", 42},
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
        {"00000000000000000000000000005", 5},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"-0", 0},
    };
    for (const auto& caso : casos) {
        EXPECT_EQ(lerChave(caso.texto), caso.chave) << caso.texto;
    }
}

TEST(lerChave, alemDos32BitsGuardaORestoPor26) {
    // Remainders worked out apart from the code.
    const struct {
        const char* texto;
        std::int32_t resto;
    } casos[] = {
        {"2147483648", 24},
        {"-21474836480", 20},  // the 32-bit limit, and one digit more
        {"-2147483649", 1},
        {"2147483649", 25},
        {"4294967299", 25},
        {"99999999999999999999", 21},
        {"-99999999999999999999", 5},
        {"10000000000000000000000000000000000000007xyz", 23},
        {"-10000000000000000000000000000000000000007", 3},
    };
    for (const auto& caso : casos) {
        const std::int32_t chave = lerChave(caso.texto);
        EXPECT_EQ(((chave % 26) + 26) % 26, caso.resto) << caso.texto;
    }
}

}  // namespace
