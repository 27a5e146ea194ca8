// Creates a Comercial Premium company database for benchmarks:
//   genera_datos ARCHIVO [PRODUCTOS [CLIENTES [DOCUMENTOS [MOVIMIENTOS]]]]
// (defaults 100000 products, 10000 customers, 10000 documents of 5 movements).
#include <chrono>
#include <cstdio>
#include <exception>
#include <string>

#include "demo/Generador.h"

int main(int argc, char** argv) {
  if (argc < 2 || argc > 6) {
    std::fprintf(stderr, "Uso: %s ARCHIVO [PRODUCTOS [CLIENTES [DOCUMENTOS [MOVIMIENTOS]]]]\n", argv[0]);
    return 2;
  }
  quorvex::demo::Volumen v;
  try {
    // Maps the optional arguments in order onto the counts: argv[2] products, argv[3] customers,
    // argv[4] documents, argv[5] movements per document. The argc check above keeps i - 2 within
    // these four, and counts not given keep Volumen's defaults.
    int* cuentas[]{&v.productos, &v.clientes, &v.documentos, &v.movimientosPorDocumento};
    // std::stoi throws on text that is not a number or is out of range; the catch below reports it
    // and exits with 1.
    for (int i = 2; i < argc; ++i) *cuentas[i - 2] = std::stoi(argv[i]);
    // Only the generation is timed, not the argument parsing.
    const auto inicio = std::chrono::steady_clock::now();
    quorvex::demo::GeneraComercial(argv[1], v);
    const std::chrono::duration<double> segundos = std::chrono::steady_clock::now() - inicio;
    std::printf("%s: %d productos, %d clientes, %d documentos de %d movimientos en %.2f s\n", argv[1], v.productos,
                v.clientes, v.documentos, v.movimientosPorDocumento, segundos.count());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "Error: %s\n", e.what());
    return 1;
  }
  return 0;
}
