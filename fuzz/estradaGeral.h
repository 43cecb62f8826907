// SPDX-License-Identifier: MIT
// The one-character operations worked out the long way, through the library's own mapping and
// shifts, for comparison with what velarim and revelim answer for the alphabet of 26, whose
// road is a table.
#ifndef ESTRADA_GERAL_H
#define ESTRADA_GERAL_H

#include <cstdint>

#include "trocalhas.h"

template <Trocalhas::Operacao deslocar>
std::int32_t pelaEstradaGeral(const Trocalhas& t, std::int32_t codigo, std::int32_t chave) {
    try {
        return t.alfabetoParaSaida((t.*deslocar)(t.entradaParaAlfabeto(codigo), chave));
    } catch (const Trocalhas::naoAlfa&) {
        return codigo;
    }
}

#endif
