// SPDX-License-Identifier: MIT
// Compiled only to be refused: each result below is dropped, the usual slip for c =
// t.velarim(c, k). The five pure operations are diagnosed; the two mappings, which may be
// called only to see whether they throw, are not.
#include "trocalhas.h"

int main() {
    const Trocalhas t{Trocalhas::letras};
    t.mod(-1, 26);
    t.cifrarDS(1, 3);
    t.decifrarDS(1, 3);
    t.velarim('x', 3);
    t.revelim('a', 3);
    t.entradaParaAlfabeto('a');
    t.alfabetoParaSaida(0);
}
