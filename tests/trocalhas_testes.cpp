// SPDX-License-Identifier: MIT
#include "trocalhas.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <set>
#include <vector>

namespace {

constexpr std::int32_t maior = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t menor = std::numeric_limits<std::int32_t>::min();

Trocalhas cifra() {
    Trocalhas t{};
    t.tamanhoAlfabeto = 26;
    return t;
}

// A spread of keys: small ones of both signs, multiples of 26, and the ends of 32 bits.
const std::vector<std::int32_t> chaves = {
    0,          1,           3,          13,          25,        26,    27,        52,
    -1,         -3,          -25,        -26,         -27,       -52,   1000003,   -999999,
    2147483622, -2147483622, 2147483623, -2147483623, maior - 1, maior, menor + 1, menor};

// The true remainder, worked in 64 bits.
constexpr std::int32_t resto(std::int64_t v) {
    return static_cast<std::int32_t>(((v % 26) + 26) % 26);
}

// Worked out by the compiler: a round trip of every byte, the shifts at the 32-bit ends, and
// codes outside a byte, which come back as they are.
constexpr Trocalhas emCompilacao{Trocalhas::letras};
static_assert(emCompilacao.velarim('x', 3) == 'a' && emCompilacao.revelim('a', 3) == 'x');
constexpr bool idaEVolta(std::int32_t chave) {
    for (std::int32_t c = 0; c < 256; ++c) {
        if (emCompilacao.revelim(emCompilacao.velarim(c, chave), chave) != c) {
            return false;
        }
    }
    return true;
}
static_assert(idaEVolta(3) && idaEVolta(-3) && idaEVolta(maior) && idaEVolta(menor));
static_assert(emCompilacao.cifrarDS(25, maior) == resto(25LL + maior));
static_assert(emCompilacao.decifrarDS(25, menor) == resto(25LL - menor));
static_assert(emCompilacao.mod(menor, 26) == 2 && emCompilacao.mod(maior, 26) == 23);
static_assert(emCompilacao.velarim(256 + 'a', 3) == 256 + 'a' && emCompilacao.revelim(-1, 3) == -1);

TEST(Trocalhas, modDevolveORestoNaoNegativo) {
    const struct {
        std::int32_t valor, esperado;
    } casos[] = {{27, 1},  {26, 0},   {25, 25},    {0, 0},     {-1, 25},       {-25, 1},
                 {-26, 0}, {-27, 25}, {maior, 23}, {menor, 2}, {maior - 1, 22}};
    const Trocalhas t = cifra();
    for (const auto& caso : casos) {
        EXPECT_EQ(t.mod(caso.valor, 26), caso.esperado) << caso.valor;
    }
    EXPECT_EQ(t.mod(7, 1), 0);
    EXPECT_EQ(t.mod(menor, maior), maior - 1);
}

TEST(Trocalhas, entradaParaAlfabetoSoAceitaAsMinusculas) {
    Trocalhas t = cifra();
    for (const std::int32_t tamanho : {26, 0, -5, 100}) {
        t.tamanhoAlfabeto = tamanho;  // the mapping never follows it
        EXPECT_EQ(t.entradaParaAlfabeto('a'), 0);
        EXPECT_EQ(t.entradaParaAlfabeto('m'), 12);
        EXPECT_EQ(t.entradaParaAlfabeto('z'), 25);
        for (const std::int32_t fora :
             {96, 123, 65, 90, 0, 10, 32, 128, 225, 255, -1, 256, menor, maior}) {
            EXPECT_THROW(static_cast<void>(t.entradaParaAlfabeto(fora)), Trocalhas::naoAlfa)
                << fora;
        }
    }
}

TEST(Trocalhas, alfabetoParaSaidaSoAceitaOsIndicesDoAlfabeto) {
    Trocalhas t = cifra();
    for (const std::int32_t tamanho : {26, 0, 27}) {
        t.tamanhoAlfabeto = tamanho;
        EXPECT_EQ(t.alfabetoParaSaida(0), 'a');
        EXPECT_EQ(t.alfabetoParaSaida(12), 'm');
        EXPECT_EQ(t.alfabetoParaSaida(25), 'z');
        for (const std::int32_t fora : {26, -1, 97, menor, maior}) {
            EXPECT_THROW(static_cast<void>(t.alfabetoParaSaida(fora)), Trocalhas::naoAlfa) << fora;
        }
    }
    t.tamanhoAlfabeto = 26;
    for (std::int32_t i = 0; i < 26; ++i) {
        EXPECT_EQ(t.entradaParaAlfabeto(t.alfabetoParaSaida(i)), i);
    }
}

TEST(Trocalhas, deslocamentosExatosParaTodaAChave) {
    const Trocalhas t = cifra();
    for (const std::int32_t chave : chaves) {
        for (std::int32_t i = 0; i < 26; ++i) {
            EXPECT_EQ(t.cifrarDS(i, chave), resto(std::int64_t{i} + chave)) << i << " " << chave;
            EXPECT_EQ(t.decifrarDS(i, chave), resto(std::int64_t{i} - chave)) << i << " " << chave;
            EXPECT_EQ(t.decifrarDS(t.cifrarDS(i, chave), chave), i);
        }
    }
}

// Sizes other than 26 are never set by the programs; the operations still stay defined.
TEST(Trocalhas, outrosTamanhosDeAlfabetoNaoFalham) {
    Trocalhas t{};
    t.tamanhoAlfabeto = maior;  // a + b would overflow here
    EXPECT_EQ(t.cifrarDS(5, maior - 1), 4);
    EXPECT_EQ(t.decifrarDS(4, maior - 1), 5);
    EXPECT_EQ(t.cifrarDS(0, menor), 2147483646);
    // A sum of exactly the size is 0, also where the sum itself would not fit.
    EXPECT_EQ(t.cifrarDS(5, maior - 5), 0);
    EXPECT_EQ(t.decifrarDS(5, 5), 0);
    t.tamanhoAlfabeto = (1 << 30) + 7;
    EXPECT_EQ(t.cifrarDS(1 << 30, 7), 0);
    EXPECT_EQ(t.cifrarDS(1 << 30, 8), 1);
    for (const std::int32_t tamanho : {0, -5, menor}) {
        t.tamanhoAlfabeto = tamanho;  // no alphabet: nothing moves
        EXPECT_EQ(t.mod(-7, tamanho), -7);
        EXPECT_EQ(t.cifrarDS(3, maior), 3);
        EXPECT_EQ(t.decifrarDS(3, menor), 3);
    }
    for (const std::int32_t tamanho : {1, 13, 27, 1000, maior, 0, -1, menor}) {
        t.tamanhoAlfabeto = tamanho;
        for (const std::int32_t chave : {1, -1, 3, maior, menor}) {
            for (std::int32_t c = 0; c < 256; ++c) {
                const std::int32_t v = t.velarim(c, chave);  // throws nothing
                EXPECT_EQ(c >= 'a' && c <= 'z', v >= 'a' && v <= 'z') << tamanho;
                if (c < 'a' || c > 'z') {
                    EXPECT_EQ(v, c);
                    EXPECT_EQ(t.revelim(c, chave), c);
                }
            }
        }
    }
}

// Other sizes, worked out by hand from the mapping and the shifts: the index moves modulo the
// size, and an index past z leaves the letter as it was.
TEST(Trocalhas, outrosTamanhosComoOsCasosFeitosAMao) {
    const struct {
        std::int32_t tamanho, chave, codigo, velarim, revelim;
    } casos[] = {
        {27, 1, 'y', 'z', 'x'},   {27, 1, 'z', 'z', 'y'},  {27, 1, 'a', 'b', 'a'},
        {27, 2, 'y', 'y', 'w'},   {27, 2, 'z', 'a', 'x'},  {27, 28, 'y', 'z', 'x'},
        {27, 1, ' ', ' ', ' '},   {13, 1, 'm', 'a', 'l'},  {13, 1, 'n', 'b', 'm'},
        {13, 1, 'z', 'a', 'l'},   {1, 5, 'q', 'a', 'a'},   {0, 5, 'q', 'q', 'q'},
        {-5, 5, 'q', 'q', 'q'},   {100, 3, 'w', 'z', 't'}, {100, 3, 'x', 'x', 'u'},
        {100, -3, 'a', 'a', 'd'},
    };
    for (const auto& caso : casos) {
        Trocalhas t{};
        t.tamanhoAlfabeto = caso.tamanho;
        EXPECT_EQ(t.velarim(caso.codigo, caso.chave), caso.velarim)
            << caso.tamanho << " " << caso.chave << " " << static_cast<char>(caso.codigo);
        EXPECT_EQ(t.revelim(caso.codigo, caso.chave), caso.revelim)
            << caso.tamanho << " " << caso.chave << " " << static_cast<char>(caso.codigo);
    }
}

// For the size the programs use, every code around the bytes and the 32-bit ends, with small
// keys of both signs, multiples of 26 and their neighbours, and the ends of 32 bits: a letter
// moves by the key's true remainder, worked in 64 bits, so that the letters rotate and keys
// that differ by a multiple of 26 act alike; any other code comes back as it came.
TEST(Trocalhas, cadaCodigoComoAContaDiz) {
    std::vector<std::int32_t> codigos;
    for (std::int32_t c = -4; c < 260; ++c) {
        codigos.push_back(c);
    }
    for (std::int32_t d = 0; d < 32; ++d) {
        codigos.insert(codigos.end(), {menor + d, maior - d, 'a' + 128 * (d + 1), 'a' - 128 * d});
    }
    std::vector<std::int32_t> todasAsChaves = chaves;
    for (std::int32_t k = -60; k <= 60; ++k) {
        todasAsChaves.push_back(k);
    }
    for (const std::int32_t m : {26 * 1000, 26 * 82595524}) {
        todasAsChaves.insert(todasAsChaves.end(), {m - 1, m, m + 1, -m - 1, -m, -m + 1});
    }
    const Trocalhas t = cifra();
    int diferentes = 0;
    for (const std::int32_t chave : todasAsChaves) {
        std::set<std::int32_t> letras;
        for (const std::int32_t c : codigos) {
            std::int32_t v = c;
            std::int32_t r = c;
            if (c >= 'a' && c <= 'z') {
                v = 'a' + resto(std::int64_t{c} - 'a' + chave);
                r = 'a' + resto(std::int64_t{c} - 'a' - chave);
                letras.insert(t.velarim(c, chave));
            }
            if ((t.velarim(c, chave) != v || t.revelim(c, chave) != r) && diferentes++ == 0) {
                ADD_FAILURE() << "code " << c << ", key " << chave;
            }
        }
        EXPECT_EQ(letras.size(), 26U) << chave;
    }
    EXPECT_EQ(diferentes, 0);
}

}  // namespace
