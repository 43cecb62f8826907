// SPDX-License-Identifier: MIT
// velarim: enciphers a file, moving each letter a to z forward by the key.
#include "programa.h"

int main(int argc, char* argv[]) {
    // UTF-8: ç C3 A7, ã C3 A3, í C3 AD.
    static const Textos textos{{
        "\nUtiliza\xc3\xa7\xc3\xa3o: velarim nome_ficheiro_entrada chave nome_ficheiro_saida\n\n",
        "Imposs\xc3\xadvel abrir o ficheiro ",
        "Imposs\xc3\xadvel criar o ficheiro ",
        "Imposs\xc3\xadvel ler o ficheiro ",
        "Imposs\xc3\xadvel escrever o ficheiro ",
    }};
    return executar<&Trocalhas::velarim>(argc, argv, textos);
}
