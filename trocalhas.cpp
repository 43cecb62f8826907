#include "trocalhas.h"

namespace {

constexpr std::int32_t primeiraLetra = 'a';
constexpr std::int32_t ultimoIndice = 'z' - 'a';

bool eLetra(std::int32_t codigo) {
    return static_cast<std::uint32_t>(codigo) - static_cast<std::uint32_t>(primeiraLetra) <=
           static_cast<std::uint32_t>(ultimoIndice);
}

// (a + b) reduced by n, for a below n and b at most n. Unsigned, so that no key and no
// alphabet size can overflow it.
std::int32_t somarMod(std::int32_t a, std::uint32_t b, std::int32_t n) {
    std::uint32_t soma = static_cast<std::uint32_t>(a) + b;
    if (soma >= static_cast<std::uint32_t>(n)) {
        soma -= static_cast<std::uint32_t>(n);
    }
    return static_cast<std::int32_t>(soma);
}

using Deslocamento = std::int32_t (Trocalhas::*)(std::int32_t, std::int32_t) const;

// One character through the cipher. Most bytes of a file are not letters: they are
// answered before anything can throw, since an exception for each of them would cost
// more than all the rest of the work.
template <Deslocamento deslocar>
std::int32_t trocar(const Trocalhas& cifra, std::int32_t codigo, std::int32_t chave) {
    if (!eLetra(codigo)) {
        return codigo;
    }
    try {
        return cifra.alfabetoParaSaida((cifra.*deslocar)(cifra.entradaParaAlfabeto(codigo), chave));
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
    if (!eLetra(codigo)) {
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

std::int32_t Trocalhas::cifrarDS(std::int32_t indice, std::int32_t chave) const {
    const std::int32_t n = tamanhoAlfabeto;
    return somarMod(mod(indice, n), static_cast<std::uint32_t>(mod(chave, n)), n);
}

std::int32_t Trocalhas::decifrarDS(std::int32_t indice, std::int32_t chave) const {
    // Back by k is forward by n - k.
    const std::int32_t n = tamanhoAlfabeto;
    return somarMod(mod(indice, n),
                    static_cast<std::uint32_t>(n) - static_cast<std::uint32_t>(mod(chave, n)), n);
}

std::int32_t Trocalhas::velarim(std::int32_t codigo, std::int32_t chave) const {
    return trocar<&Trocalhas::cifrarDS>(*this, codigo, chave);
}

std::int32_t Trocalhas::revelim(std::int32_t codigo, std::int32_t chave) const {
    return trocar<&Trocalhas::decifrarDS>(*this, codigo, chave);
}
