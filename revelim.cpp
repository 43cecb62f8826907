// revelim: deciphers a file that velarim enciphered with the same key.
#include <clocale>

#include "programa.h"

int main(int argc, char* argv[]) {
    // Neither result matters: the texts are written as stored, and letters are byte ranges.
    static_cast<void>(std::setlocale(LC_ALL, "Portuguese"));
    static_cast<void>(std::setlocale(LC_CTYPE, "pt_PT.ISO-8859-1"));
    // ISO-8859-1: ç E7, í ED. A hex escape would swallow the letters after it, hence the splits.
    static const Textos textos{
        "\nUtiliza\xe7" "ao: revelim nome_ficheiro_entrada chave nome_ficheiro_saida\n\n",
        "Imposs\xed" "vel abrir o ficheiro ",
        "Impossivel criar o ficheiro ",
        "Imposs\xed" "vel ler o ficheiro ",
        "Imposs\xed" "vel escrever o ficheiro ",
    };
    return executar<&Trocalhas::revelim>(argc, argv, textos);
}
