// SPDX-License-Identifier: MIT
// The floor's byte loop with Trocalhas::velarim called once per byte, as a user of the
// library would write it.
#include <trocalhas.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

// The header's cipher is there at compile time too.
static_assert(Trocalhas{Trocalhas::letras}.velarim('x', 3) == 'a');

// cppcheck-suppress constParameter ; main takes the arguments as the standard gives them
int main(int argc, char* argv[]) {
    if (argc != 4) {
        return 1;
    }
    std::FILE* entrada = std::fopen(argv[1], "r");
    std::FILE* saida = std::fopen(argv[3], "w");
    if (entrada == nullptr || saida == nullptr) {
        return 2;
    }
    const Trocalhas cifra{Trocalhas::letras};
    const auto chave = static_cast<std::int32_t>(std::strtol(argv[2], nullptr, 10));
    int c = 0;
    while ((c = getc_unlocked(entrada)) != EOF) {
        if (putc_unlocked(cifra.velarim(c, chave), saida) == EOF) {
            return 5;
        }
    }
    return std::ferror(entrada) != 0 || std::fclose(saida) != 0 ? 4 : 0;
}
