// SPDX-License-Identifier: MIT
// Enciphers and deciphers a string through the installed library.
#include <trocalhas.h>

#include <cstdio>
#include <string>

int main() {
    Trocalhas cifra{};
    cifra.tamanhoAlfabeto = 26;
    const std::string original = "Ol\xC3\xA1, zebra!";
    std::string cifrado;
    std::string decifrado;
    for (const char c : original) {
        // The cast gives the two bytes of á as codes 195 and 161, not as negative numbers where
        // char is signed.
        cifrado += static_cast<char>(cifra.velarim(static_cast<unsigned char>(c), 3));
    }
    for (const char c : cifrado) {
        decifrado += static_cast<char>(cifra.revelim(static_cast<unsigned char>(c), 3));
    }
    std::printf("%s\n", cifrado.c_str());
    // With key 3, z wraps round to c, so zebra becomes cheud; the capital O, á and punctuation
    // stay.
    return cifrado == "Oo\xC3\xA1, cheud!" && decifrado == original ? 0 : 1;
}
