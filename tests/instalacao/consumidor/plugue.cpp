// SPDX-License-Identifier: MIT
// A shared object on the installed library, as a plugin or a Python module would be: the
// archive goes into it only as position-independent code.
#include <trocalhas.h>

extern "C" int cifrarLetra(int codigo, int chave) {
    const Trocalhas cifra{Trocalhas::letras};
    return cifra.velarim(codigo, chave);
}
