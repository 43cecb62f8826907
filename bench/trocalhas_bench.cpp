// SPDX-License-Identifier: MIT
// Bytes per second of the one-character operations over text-like and random bytes.
#include "trocalhas.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr std::size_t tamanho = 1 << 20;

std::vector<unsigned char> texto() {
    const std::string palavras[] = {"de ",
                                    "que ",
                                    "n\xC3\xA3o ",
                                    "uma ",
                                    "para ",
                                    "com ",
                                    "cora\xC3\xA7\xC3\xA3o ",
                                    "Cidade ",
                                    "tempo, ",
                                    "1984 ",
                                    "foi. ",
                                    "\n",
                                    "muito ",
                                    "depois ",
                                    "Est\xC3\xA1 "};
    std::mt19937 gerador(1);
    std::uniform_int_distribution<std::size_t> escolha(0, std::size(palavras) - 1);
    std::vector<unsigned char> b;
    while (b.size() < tamanho) {
        const std::string& p = palavras[escolha(gerador)];
        b.insert(b.end(), p.begin(), p.end());
    }
    b.resize(tamanho);
    return b;
}

std::vector<unsigned char> aleatorio() {
    std::mt19937 gerador(2);
    std::uniform_int_distribution<int> byte(0, 255);
    std::vector<unsigned char> b(tamanho);
    std::generate(b.begin(), b.end(), [&] { return static_cast<unsigned char>(byte(gerador)); });
    return b;
}

template <Trocalhas::Operacao operacao>
void percorrer(benchmark::State& estado, const std::vector<unsigned char>& entrada) {
    std::vector<unsigned char> saida(entrada.size());
    std::int32_t chave = 3;
    benchmark::DoNotOptimize(chave);  // a key from the command line, not a constant
    const unsigned char* de = entrada.data();
    unsigned char* para = saida.data();
    for (auto _ : estado) {
        // Made here, as the programs make it before their loop: between this and the loop
        // nothing clobbers memory, so the compiler knows the alphabet size.
        Trocalhas t{};
        t.tamanhoAlfabeto = 26;
        for (std::size_t i = 0; i < entrada.size(); ++i) {
            para[i] = static_cast<unsigned char>((t.*operacao)(de[i], chave));
        }
        benchmark::DoNotOptimize(saida.data());
        benchmark::ClobberMemory();
    }
    estado.SetBytesProcessed(estado.iterations() * static_cast<std::int64_t>(entrada.size()));
}

// Made before main, once for every benchmark; nothing left to catch a failure to allocate.
const std::vector<unsigned char> bytesDeTexto = texto();
const std::vector<unsigned char> bytesAleatorios = aleatorio();

void velarimTexto(benchmark::State& e) { percorrer<&Trocalhas::velarim>(e, bytesDeTexto); }
void velarimAleatorio(benchmark::State& e) { percorrer<&Trocalhas::velarim>(e, bytesAleatorios); }
void revelimTexto(benchmark::State& e) { percorrer<&Trocalhas::revelim>(e, bytesDeTexto); }
void revelimAleatorio(benchmark::State& e) { percorrer<&Trocalhas::revelim>(e, bytesAleatorios); }

}  // namespace

BENCHMARK(velarimTexto);
BENCHMARK(velarimAleatorio);
BENCHMARK(revelimTexto);
BENCHMARK(revelimAleatorio);

BENCHMARK_MAIN();
