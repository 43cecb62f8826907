// SPDX-License-Identifier: MIT
// trocalhas: the shift cipher over the lowercase letters a to z.
#ifndef TROCALHAS_H
#define TROCALHAS_H

#if defined(__cplusplus) && __cplusplus < 201703L
#error "trocalhas.h needs C++17 or later (-std=c++17)"
#endif

#include <array>
#include <cstdint>

#if defined(__GNUC__) && defined(__ELF__)
#define TROCALHAS_ESCONDIDO __attribute__((visibility("hidden")))
#else
#define TROCALHAS_ESCONDIDO
#endif

// A plain class, made with its size in braces: Trocalhas t{Trocalhas::letras};. Without the
// braces (Trocalhas t;) the size is left indeterminate and reading it is undefined; Trocalhas
// t{}; gives size 0, which moves nothing. It enciphers for the size letras alone (see
// tamanhoAlfabeto for the others).
// Every operation but the two mappings is constexpr and noexcept, and only reads the object: a
// const object may be shared between threads, and the cipher worked out at compile time.
class Trocalhas {
public:
    // Thrown when a character or an alphabet index lies outside the alphabet.
    class naoAlfa {};

    // The alphabet: the letters a to z, and how many they are (the size the programs set).
    static constexpr std::int32_t primeiraLetra = 'a';
    static constexpr std::int32_t ultimaLetra = 'z';
    static constexpr std::int32_t letras = ultimaLetra - primeiraLetra + 1;

    // The modulus of the shifts; whoever makes the object sets it (the programs: letras). With
    // any other size the shifts work modulo it, so that velarim and revelim are no rotation and
    // no longer undo each other: above letras a letter shifted past z stays as it is (with 27
    // and key 1, y and z both become z); below it the letters fold onto the first ones, even
    // with key 0 (with 10, k becomes a); with 0 or below, nothing moves.
    std::int32_t tamanhoAlfabeto;

    // The remainder of valor by a positive modulo, never negative. A modulo of zero or
    // below has no remainder: valor comes back as it is.
    [[nodiscard]] constexpr std::int32_t mod(std::int32_t valor,
                                             std::int32_t modulo) const noexcept {
        if (modulo <= 0) {
            return valor;
        }
        const std::int32_t resto = valor % modulo;
        return resto < 0 ? resto + modulo : resto;
    }

    // 'a'..'z' (97..122) to 0..25 and back; anything else throws naoAlfa. The only two
    // operations that throw.
    std::int32_t entradaParaAlfabeto(std::int32_t codigo) const;
    std::int32_t alfabetoParaSaida(std::int32_t indice) const;

    // The alphabet index moved forward (cifrar) or back (decifrar) by the key, modulo
    // tamanhoAlfabeto; exact for every 32-bit key. Any index is taken and reduced first, so the
    // result is always 0 to tamanhoAlfabeto - 1. With no alphabet (a size of 0 or below) the
    // index stays.
    [[nodiscard]] constexpr std::int32_t cifrarDS(std::int32_t indice,
                                                  std::int32_t chave) const noexcept {
        const std::int32_t n = tamanhoAlfabeto;
        return n <= 0 ? indice : somarMod(mod(indice, n), mod(chave, n), n);
    }
    // Back by the key is forward by n minus it.
    [[nodiscard]] constexpr std::int32_t decifrarDS(std::int32_t indice,
                                                    std::int32_t chave) const noexcept {
        const std::int32_t n = tamanhoAlfabeto;
        return n <= 0 ? indice : somarMod(mod(indice, n), n - mod(chave, n), n);
    }

    // One character enciphered or deciphered: letters move by the key, every other code
    // comes back as it came, any int32 among them (a char, signed or not, may be passed as it
    // is: a byte above 0x7F is no letter either way). For the alphabet of letras, the size the
    // programs use and so the one expected, the key's step is one expression and each byte one
    // look-up in a table; for any other size, the shifts themselves.
    [[nodiscard]] constexpr std::int32_t velarim(std::int32_t codigo,
                                                 std::int32_t chave) const noexcept {
        if (__builtin_expect(static_cast<long>(tamanhoAlfabeto == letras), 1L) != 0) {
            return trocarByte(codigo, passoEmFrente(chave));
        }
        return eLetra(codigo) ? letraOuCodigo(codigo, cifrarDS(codigo - primeiraLetra, chave))
                              : codigo;
    }
    [[nodiscard]] constexpr std::int32_t revelim(std::int32_t codigo,
                                                 std::int32_t chave) const noexcept {
        if (__builtin_expect(static_cast<long>(tamanhoAlfabeto == letras), 1L) != 0) {
            return trocarByte(codigo, passoAtras(chave));
        }
        return eLetra(codigo) ? letraOuCodigo(codigo, decifrarDS(codigo - primeiraLetra, chave))
                              : codigo;
    }

    // Any of the four operations that take a code or an index and a key.
    using Operacao = std::int32_t (Trocalhas::*)(std::int32_t, std::int32_t) const;

private:
    static constexpr std::uint32_t bytes = 256;
    static constexpr std::uint32_t letrasSemSinal = letras;

    // The place of a code after 'a', unsigned: every code that is not a letter lies at or past
    // letras.
    static constexpr std::uint32_t distanciaDeA(std::int32_t codigo) noexcept {
        return static_cast<std::uint32_t>(codigo) - static_cast<std::uint32_t>(primeiraLetra);
    }
    static constexpr bool eLetra(std::int32_t codigo) noexcept {
        return distanciaDeA(codigo) < letrasSemSinal;
    }

    // The letter at an alphabet index; the code as it came for an index past z, which a size
    // above letras can give.
    static constexpr std::int32_t letraOuCodigo(std::int32_t codigo, std::int32_t indice) noexcept {
        return indice >= 0 && indice < letras ? primeiraLetra + indice : codigo;
    }

    // (a + b) reduced by n, for a from 0 to n - 1 and b from 0 to n: no sum that could
    // overflow is ever made.
    static constexpr std::int32_t somarMod(std::int32_t a, std::int32_t b,
                                           std::int32_t n) noexcept {
        return a >= n - b ? a - (n - b) : a + b;
    }

    // tabela[p][b]: the byte b, moved p places forward if it is a letter. A constant, so that
    // velarim and revelim for the alphabet of letras need nothing but the header. Hidden: each
    // program or shared object keeps its own copy of it, as of any constant, where g++ would
    // otherwise make it one symbol for the whole process, and a shared object that uses the
    // header could then never be unloaded.
    using Tabela = std::array<std::array<std::uint8_t, bytes>, letras>;
    static constexpr Tabela fazerTabela() noexcept {
        Tabela t{};
        for (std::uint32_t p = 0; p < t.size(); ++p) {
            for (std::uint32_t b = 0; b < bytes; ++b) {
                const std::uint32_t d = distanciaDeA(static_cast<std::int32_t>(b));
                t[p][b] = static_cast<std::uint8_t>(
                    d < letrasSemSinal
                        ? static_cast<std::uint32_t>(primeiraLetra) + (d + p) % letras
                        : b);
            }
        }
        return t;
    }
    TROCALHAS_ESCONDIDO static const Tabela tabela;

    // The places forward, 0 to letras - 1, that a key moves a letter. One expression each,
    // with no choice in it: the same work whatever the key.
    static constexpr std::int32_t passoEmFrente(std::int32_t chave) noexcept {
        return (chave % letras + letras) % letras;
    }
    // Back by the key is forward by letras minus it.
    static constexpr std::int32_t passoAtras(std::int32_t chave) noexcept {
        return (letras - chave % letras) % letras;
    }

    // A code moved passo places if it is a letter: a code outside a byte is none and comes
    // back as it is; a byte is looked up.
    static constexpr std::int32_t trocarByte(std::int32_t codigo, std::int32_t passo) noexcept {
        if (static_cast<std::uint32_t>(codigo) >= bytes) {
            return codigo;
        }
        return tabela[static_cast<std::uint32_t>(passo)][static_cast<std::uint8_t>(codigo)];
    }
};

inline constexpr Trocalhas::Tabela Trocalhas::tabela = Trocalhas::fazerTabela();

#undef TROCALHAS_ESCONDIDO

#endif
