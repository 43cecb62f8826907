// SPDX-License-Identifier: MIT
// For any bytes and any 32-bit key: revelim undoes velarim, only the bytes a to z change,
// each into a letter, the letters of one key form a rotation, and any other code passes, with
// the programs' size and with any size taken from the input, where the tables reach a few.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "trocalhas.h"

namespace {

bool letra(std::int32_t c) { return c >= 'a' && c <= 'z'; }

void exigir(bool condicao, const char* propriedade, std::int32_t codigo, std::int32_t chave) {
    if (!condicao) {
        static_cast<void>(
            std::fprintf(stderr, "broken: %s (code %d, key %d)\n", propriedade, codigo, chave));
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
    if (tamanho < sizeof(std::int32_t)) {
        return 0;
    }
    std::int32_t chave = 0;
    std::memcpy(&chave, dados, sizeof chave);
    Trocalhas t{};
    t.tamanhoAlfabeto = 26;

    // Worked out apart: the distance every letter moves, the key's remainder by 26.
    const std::int64_t passo = ((std::int64_t{chave} % 26) + 26) % 26;
    for (std::int32_t c = 'a'; c <= 'z'; ++c) {
        exigir(t.velarim(c, chave) == 'a' + (c - 'a' + passo) % 26, "letters rotate", c, chave);
    }

    for (std::size_t i = sizeof chave; i < tamanho; ++i) {
        const std::int32_t c = dados[i];
        const std::int32_t v = t.velarim(c, chave);
        const std::int32_t r = t.revelim(c, chave);
        exigir(t.revelim(v, chave) == c, "revelim undoes velarim", c, chave);
        exigir(t.velarim(r, chave) == c, "velarim undoes revelim", c, chave);
        exigir(letra(v) == letra(c) && letra(r) == letra(c), "letters stay letters", c, chave);
        exigir(letra(c) || (v == c && r == c), "other bytes pass unchanged", c, chave);
    }
    // Any codes, four input bytes each; the last four bytes also give another size.
    Trocalhas outro{};
    std::memcpy(&outro.tamanhoAlfabeto, dados + tamanho - sizeof chave, sizeof chave);
    for (std::size_t i = sizeof chave; i + sizeof(std::int32_t) <= tamanho;
         i += sizeof(std::int32_t)) {
        std::int32_t c = 0;
        std::memcpy(&c, dados + i, sizeof c);
        if (!letra(c)) {
            exigir(t.velarim(c, chave) == c && t.revelim(c, chave) == c, "codes pass", c, chave);
        }
        // Any other size: a letter stays a letter, any other code passes.
        const std::int32_t v = outro.velarim(c, chave);
        exigir(letra(v) == letra(c) && (letra(c) || v == c), "other sizes", c, chave);
    }
    return 0;
}
