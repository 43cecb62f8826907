// SPDX-License-Identifier: MIT
// For any argument bytes, the key read from them acts as the exact decimal value modulo 26,
// and is exactly that value wherever it fits in 32 bits.
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "programa.h"

namespace {

// The reference, done another way: strtoll finds the number and its end, and gives the value
// where it fits; the remainder comes from the digits before that end, taken from the last,
// each times its power of ten modulo 26.
struct Referencia {
    bool cabe;
    std::int64_t valor;
    std::int32_t resto;  // 0 to 25
};

Referencia referencia(const char* texto) {
    char* fim = nullptr;
    errno = 0;
    const long long valor = std::strtoll(texto, &fim, 10);
    const bool cabe = errno == 0 && valor >= INT32_MIN && valor <= INT32_MAX;
    const char* inicio = fim;
    while (inicio != texto && std::isdigit(static_cast<unsigned char>(inicio[-1])) != 0) {
        --inicio;
    }
    std::int32_t resto = 0;
    std::int32_t potencia = 1;
    for (const char* d = fim; d != inicio; potencia = potencia * 10 % 26) {
        --d;
        resto = (resto + (*d - '0') * potencia) % 26;
    }
    if (inicio != texto && inicio[-1] == '-') {
        resto = (26 - resto) % 26;
    }
    return {cabe, valor, resto};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
    // An argument ends at its first NUL, as on a real command line.
    const std::string argumento(reinterpret_cast<const char*>(dados), tamanho);
    const Referencia r = referencia(argumento.c_str());
    const std::int32_t chave = lerChave(argumento.c_str());
    const std::int32_t resto = ((chave % 26) + 26) % 26;
    if (resto != r.resto || (r.cabe && chave != r.valor)) {
        static_cast<void>(std::fprintf(stderr, "key %d, reference %lld (fits: %d), remainder %d\n",
                                       chave, static_cast<long long>(r.valor), r.cabe ? 1 : 0,
                                       r.resto));
        std::abort();
    }
    return 0;
}
