// SPDX-License-Identifier: MIT
// The byte loop of velarim without the cipher: one byte at a time through the C library's
// streams, with the programs' buffers, and nothing else. What it costs is the floor of that
// design.
#include <sys/stat.h>

#include <cstdio>

#include "programa.h"

// cppcheck-suppress constParameter ; main takes the arguments as the standard gives them
int main(int argc, char* argv[]) {
    if (argc != 4) {
        return 1;
    }
    static Bloco blocoEntrada;
    static Bloco blocoSaida;
    std::FILE* entrada = std::fopen(argv[1], "r");
    std::FILE* saida = std::fopen(argv[3], "w");
    struct stat atributosEntrada = {};
    struct stat atributosSaida = {};
    if (entrada == nullptr || saida == nullptr || fstat(fileno(entrada), &atributosEntrada) != 0 ||
        fstat(fileno(saida), &atributosSaida) != 0) {
        return 2;
    }
    darBloco(entrada, atributosEntrada, blocoEntrada);
    darBloco(saida, atributosSaida, blocoSaida);
    int c = 0;
    while ((c = getc_unlocked(entrada)) != EOF) {
        if (putc_unlocked(c, saida) == EOF) {
            return 5;
        }
    }
    return std::ferror(entrada) != 0 || std::fclose(saida) != 0 ? 4 : 0;
}
