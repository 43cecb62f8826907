// SPDX-License-Identifier: MIT
// revelim: deciphers a file that velarim enciphered with the same key.
#include <clocale>

#include "programa.h"

int main(int argc, char* argv[]) {
    // Neither result matters: the texts are written as stored, and letters are byte ranges.
    static_cast<void>(std::setlocale(LC_ALL, "Portuguese"));
    static_cast<void>(std::setlocale(LC_CTYPE, "pt_PT.ISO-8859-1"));
    // ISO-8859-1: ç E7 (octal 347), í ED (octal 355). Octal, since a hex escape would swallow
    // the letters after it.
    static const Textos textos{{
        "\nUtiliza\347ao: revelim nome_ficheiro_entrada chave nome_ficheiro_saida\n\n",
        "Imposs\355vel abrir o ficheiro ",
        "Impossivel criar o ficheiro ",
        "Imposs\355vel ler o ficheiro ",
        "Imposs\355vel escrever o ficheiro ",
    }};
    return executar<&Trocalhas::revelim>(argc, argv, textos);
}
