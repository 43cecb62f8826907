// SPDX-License-Identifier: MIT
// trocalhas: the alphabet mapping, the shifts, and the one-character operations built on them.
#include "trocalhas.h"

#include <limits>

namespace {

// (a + b) reduced by n, for a from 0 to n - 1 and b from 0 to n. A size too large for a + b
// takes the road that cannot overflow.
std::int32_t somarMod(std::int32_t a, std::int32_t b, std::int32_t n) noexcept {
    if (n > std::numeric_limits<std::int32_t>::max() / 2) {
        const std::int32_t falta = n - b;
        return a >= falta ? a - falta : a + b;
    }
    const std::int32_t soma = a + b;
    return soma >= n ? soma - n : soma;
}

}  // namespace

std::int32_t Trocalhas::mod(std::int32_t valor, std::int32_t modulo) const noexcept {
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
    return codigo - primeiraLetra;
}

std::int32_t Trocalhas::alfabetoParaSaida(std::int32_t indice) const {
    if (indice < 0 || indice >= letras) {
        throw naoAlfa();
    }
    return indice + primeiraLetra;
}

// With no alphabet (a size of 0 or below) there is nothing to move in: the index stays.
std::int32_t Trocalhas::cifrarDS(std::int32_t indice, std::int32_t chave) const noexcept {
    const std::int32_t n = tamanhoAlfabeto;
    return n <= 0 ? indice : somarMod(mod(indice, n), mod(chave, n), n);
}

// Back by the key is forward by n minus it.
std::int32_t Trocalhas::decifrarDS(std::int32_t indice, std::int32_t chave) const noexcept {
    const std::int32_t n = tamanhoAlfabeto;
    return n <= 0 ? indice : somarMod(mod(indice, n), n - mod(chave, n), n);
}

std::int32_t Trocalhas::trocarSempre(Operacao deslocar, std::int32_t tamanho, std::int32_t codigo,
                                     std::int32_t chave) noexcept {
    Trocalhas cifra{};
    cifra.tamanhoAlfabeto = tamanho;
    try {
        return cifra.alfabetoParaSaida((cifra.*deslocar)(cifra.entradaParaAlfabeto(codigo), chave));
    } catch (const naoAlfa&) {
        // Every code outside a..z; and a letter shifted past 25, with a size above letras.
        return codigo;
    }
}
