// SPDX-License-Identifier: MIT
// trocalhas: the alphabet mapping, the shifts, and the one-character operations built on them.
#include "trocalhas.h"

#include <array>
#include <limits>

namespace {

constexpr std::int32_t primeira = Trocalhas::primeiraLetra;
constexpr std::int32_t letras = Trocalhas::letras;
constexpr std::uint32_t letrasSemSinal = letras;

// The place of a code after 'a', unsigned: every code that is not a letter lies at or past
// letras.
std::uint32_t distanciaDeA(std::int32_t codigo) {
    return static_cast<std::uint32_t>(codigo) - static_cast<std::uint32_t>(primeira);
}

// (a + b) reduced by n, for a from 0 to n - 1 and b from 0 to n. A size too large for a + b
// takes the road that cannot overflow.
std::int32_t somarMod(std::int32_t a, std::int32_t b, std::int32_t n) {
    if (n > std::numeric_limits<std::int32_t>::max() / 2) {
        const std::int32_t falta = n - b;
        return a >= falta ? a - falta : a + b;
    }
    const std::int32_t soma = a + b;
    return soma >= n ? soma - n : soma;
}

// Any alphabet size: the character mapped, shifted and mapped back. Out of line, so that
// the road of the size the programs use stays small enough to inline into their loop.
template <Trocalhas::Operacao deslocar>
[[gnu::noinline, gnu::cold]] std::int32_t trocarSempre(const Trocalhas& cifra, std::int32_t codigo,
                                                       std::int32_t chave) {
    try {
        return cifra.alfabetoParaSaida((cifra.*deslocar)(cifra.entradaParaAlfabeto(codigo), chave));
    } catch (const Trocalhas::naoAlfa&) {
        // Every code outside a..z; and a letter shifted past 25, with a size above letras.
        return codigo;
    }
}

// ciclo[i] is the code of the letter i places after 'a', counted round the alphabet: a letter's
// index plus a step from -letras to letras, plus letras, finds its letter. A power of two long,
// so that a mask keeps the place of any code, letter or not, inside. Signed bytes, as with
// them both g++ and clang++ make the choice below a select (with ints or unsigned bytes one
// of them branches); every code in it is below 128.
constexpr std::uint32_t tamanhoCiclo = 128;
static_assert(tamanhoCiclo >= 3 * letrasSemSinal && (tamanhoCiclo & (tamanhoCiclo - 1)) == 0);
constexpr std::array<signed char, tamanhoCiclo> ciclo = [] {
    std::array<signed char, tamanhoCiclo> c{};
    for (std::uint32_t i = 0; i < tamanhoCiclo; ++i) {
        c[i] = static_cast<signed char>(primeira + static_cast<std::int32_t>(i % letrasSemSinal));
    }
    return c;
}();

// What the general road gives for the alphabet of letras, code for code and key for key,
// without a throw, a branch on the code or a division by the size. The step depends on the
// key alone, so a loop with one key that sees this works it out once.
template <bool paraTras>
std::int32_t trocarLetras(std::int32_t codigo, std::int32_t chave) {
    // The remainder, -25 to 25 with the key's sign; called out of line, a key already in
    // that range is spared the division.
    const bool curta =
        static_cast<std::uint32_t>(chave) + (letrasSemSinal - 1) <= 2 * (letrasSemSinal - 1);
    std::int32_t passo = curta ? chave : chave % letras;
    if (paraTras) {
        passo = -passo;
    }
    // The code's distance from 'a' plus the step plus letras, in one sum.
    const std::uint32_t lugar =
        static_cast<std::uint32_t>(codigo) + static_cast<std::uint32_t>(passo + letras - primeira);
    const std::int32_t movida =
        ciclo[lugar & (tamanhoCiclo - 1)];  // NOLINT(*signed-char*,cert-str34-c)
    // Both sides are ready, so this is a select: a branch here would be mispredicted all
    // through a text, where letters and the rest alternate.
    return distanciaDeA(codigo) < letrasSemSinal ? movida : codigo;
}

}  // namespace

std::int32_t Trocalhas::mod(std::int32_t valor, std::int32_t modulo) const {
    if (modulo <= 0) {
        return valor;
    }
    const std::int32_t resto = valor % modulo;
    return resto < 0 ? resto + modulo : resto;
}

std::int32_t Trocalhas::entradaParaAlfabeto(std::int32_t codigo) const {
    if (distanciaDeA(codigo) >= letrasSemSinal) {
        throw naoAlfa();
    }
    return codigo - primeira;
}

std::int32_t Trocalhas::alfabetoParaSaida(std::int32_t indice) const {
    if (indice < 0 || indice >= letras) {
        throw naoAlfa();
    }
    return indice + primeira;
}

// With no alphabet (a size of 0 or below) there is nothing to move in: the index stays.
std::int32_t Trocalhas::cifrarDS(std::int32_t indice, std::int32_t chave) const {
    const std::int32_t n = tamanhoAlfabeto;
    return n <= 0 ? indice : somarMod(mod(indice, n), mod(chave, n), n);
}

// Back by the key is forward by n minus it.
std::int32_t Trocalhas::decifrarDS(std::int32_t indice, std::int32_t chave) const {
    const std::int32_t n = tamanhoAlfabeto;
    return n <= 0 ? indice : somarMod(mod(indice, n), n - mod(chave, n), n);
}

std::int32_t Trocalhas::velarim(std::int32_t codigo, std::int32_t chave) const {
    return tamanhoAlfabeto == letras ? trocarLetras<false>(codigo, chave)
                                     : trocarSempre<&Trocalhas::cifrarDS>(*this, codigo, chave);
}

std::int32_t Trocalhas::revelim(std::int32_t codigo, std::int32_t chave) const {
    return tamanhoAlfabeto == letras ? trocarLetras<true>(codigo, chave)
                                     : trocarSempre<&Trocalhas::decifrarDS>(*this, codigo, chave);
}
