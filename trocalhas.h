// SPDX-License-Identifier: MIT
// trocalhas: the shift cipher over the lowercase letters a to z.
#ifndef TROCALHAS_H
#define TROCALHAS_H

#include <cstdint>

class Trocalhas {
public:
    // Thrown when a character or an alphabet index lies outside the alphabet.
    class naoAlfa {};

    // The alphabet: the letters a to z, and how many they are (the size the programs set).
    static constexpr std::int32_t primeiraLetra = 'a';
    static constexpr std::int32_t ultimaLetra = 'z';
    static constexpr std::int32_t letras = ultimaLetra - primeiraLetra + 1;

    // The modulus of the shifts; whoever makes the object sets it (the programs: letras).
    std::int32_t tamanhoAlfabeto;

    // The remainder of valor by a positive modulo, never negative. A modulo of zero or
    // below has no remainder: valor comes back as it is.
    std::int32_t mod(std::int32_t valor, std::int32_t modulo) const;

    // 'a'..'z' (97..122) to 0..25 and back; anything else throws naoAlfa.
    std::int32_t entradaParaAlfabeto(std::int32_t codigo) const;
    std::int32_t alfabetoParaSaida(std::int32_t indice) const;

    // The alphabet index moved forward (cifrar) or back (decifrar) by the key, modulo
    // tamanhoAlfabeto; exact for every 32-bit key.
    std::int32_t cifrarDS(std::int32_t indice, std::int32_t chave) const;
    std::int32_t decifrarDS(std::int32_t indice, std::int32_t chave) const;

    // One character enciphered or deciphered: letters move by the key, every other code
    // comes back as it came. Nothing is thrown.
    std::int32_t velarim(std::int32_t codigo, std::int32_t chave) const;
    std::int32_t revelim(std::int32_t codigo, std::int32_t chave) const;

    // Any of the four operations that take a code or an index and a key.
    using Operacao = std::int32_t (Trocalhas::*)(std::int32_t, std::int32_t) const;
};

#endif
