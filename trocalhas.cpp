#include "trocalhas.h"

#include <algorithm>
#include <limits>

namespace {

constexpr std::int32_t primeiraLetra = 'a';
constexpr std::int32_t ultimoIndice = 'z' - 'a';
constexpr std::uint32_t ultimaDistancia = ultimoIndice;

// The place of a code after 'a', unsigned: every code that is not a letter lies past 25.
std::uint32_t distanciaDeA(std::int32_t codigo) {
    return static_cast<std::uint32_t>(codigo) - static_cast<std::uint32_t>(primeiraLetra);
}

// (a + b) reduced by n, for a from 0 to n - 1 and b from 0 to n. Signed, so that the
// compiler sees the result stay in 0..n-1; a size too large for a + b takes the road that
// cannot overflow.
std::int32_t somarMod(std::int32_t a, std::int32_t b, std::int32_t n) {
    if (n > std::numeric_limits<std::int32_t>::max() / 2) {
        const std::int32_t falta = n - b;
        return a >= falta ? a - falta : a + b;
    }
    const std::int32_t soma = a + b;
    return soma >= n ? soma - n : soma;
}

// One character through the cipher. Most bytes of a file are not letters, and throwing for
// each of them would cost more than all the rest of the work; a branch on them would be
// mispredicted all through a text. So every byte takes the same road: one that is not a
// letter goes through as 'z', and its own code is chosen back at the end by a mask. Only
// letters ever reach the mapping, and the loop around this has nothing to branch on.
template <Trocalhas::Operacao deslocar>
std::int32_t trocar(const Trocalhas& cifra, std::int32_t codigo, std::int32_t chave) {
    const std::uint32_t distancia = distanciaDeA(codigo);
    const bool letra = distancia <= ultimaDistancia;
    const std::int32_t entrada =
        primeiraLetra + static_cast<std::int32_t>(std::min(distancia, ultimaDistancia));
    try {
        const std::int32_t saida =
            cifra.alfabetoParaSaida((cifra.*deslocar)(cifra.entradaParaAlfabeto(entrada), chave));
        const std::int32_t mascara = letra ? -1 : 0;
        return codigo ^ ((saida ^ codigo) & mascara);
    } catch (const Trocalhas::naoAlfa&) {
        return codigo;  // only with an alphabet size other than 26
    }
}

}  // namespace

std::int32_t Trocalhas::mod(std::int32_t valor, std::int32_t modulo) const {
    if (modulo <= 0) {
        return valor;
    }
    const std::int32_t resto = valor % modulo;
    return resto < 0 ? resto + modulo : resto;
}

std::int32_t Trocalhas::entradaParaAlfabeto(std::int32_t codigo) const {
    if (distanciaDeA(codigo) > ultimaDistancia) {
        throw naoAlfa();
    }
    return codigo - primeiraLetra;
}

std::int32_t Trocalhas::alfabetoParaSaida(std::int32_t indice) const {
    if (indice < 0 || indice > ultimoIndice) {
        throw naoAlfa();
    }
    return indice + primeiraLetra;
}

// With no alphabet (a size of 0 or below) there is nothing to move in: the index stays.
std::int32_t Trocalhas::cifrarDS(std::int32_t indice, std::int32_t chave) const {
    const std::int32_t n = tamanhoAlfabeto;
    return n <= 0 ? indice : somarMod(mod(indice, n), mod(chave, n), n);
}

// Back by the key is forward by n minus it.
std::int32_t Trocalhas::decifrarDS(std::int32_t indice, std::int32_t chave) const {
    const std::int32_t n = tamanhoAlfabeto;
    return n <= 0 ? indice : somarMod(mod(indice, n), n - mod(chave, n), n);
}

std::int32_t Trocalhas::velarim(std::int32_t codigo, std::int32_t chave) const {
    return trocar<&Trocalhas::cifrarDS>(*this, codigo, chave);
}

std::int32_t Trocalhas::revelim(std::int32_t codigo, std::int32_t chave) const {
    return trocar<&Trocalhas::decifrarDS>(*this, codigo, chave);
}
