// SPDX-License-Identifier: MIT
// trocalhas: the two mappings between codes and alphabet indices, which throw outside it.
#include "trocalhas.h"

std::int32_t Trocalhas::entradaParaAlfabeto(std::int32_t codigo) const {
    if (!eLetra(codigo)) {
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
