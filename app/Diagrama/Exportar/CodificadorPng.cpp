#include "CodificadorPng.h"

#include <QThreadPool>
#include <QtConcurrentMap>

#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <numeric>
#include <vector>

namespace CodificadorPngInterno {

void anadirEntero(QByteArray& salida, quint32 n)
{
    const char b[4] = {static_cast<char>(n >> 24), static_cast<char>(n >> 16), static_cast<char>(n >> 8),
                       static_cast<char>(n)};
    salida.append(b, 4);
}

void anadirTrozo(QByteArray& salida, const char* tipo, const QByteArray& datos)
{
    anadirEntero(salida, static_cast<quint32>(datos.size()));
    const qsizetype inicio = salida.size();
    salida.append(tipo, 4);
    salida.append(datos);
    const auto crc = crc32(0, reinterpret_cast<const Bytef*>(salida.constData() + inicio),
                           static_cast<uInt>(salida.size() - inicio));
    anadirEntero(salida, static_cast<quint32>(crc));
}

int paeth(int a, int b, int c)
{
    const int pa = std::abs(b - c);
    const int pb = std::abs(a - c);
    const int pc = std::abs(a + b - 2 * c);
    return pa <= pb && pa <= pc ? a : (pb <= pc ? b : c);
}

// |byte con signo| de un byte filtrado: la medida de libpng.
inline int magnitud(int v)
{
    return std::abs(static_cast<int>(static_cast<qint8>(static_cast<quint8>(v))));
}

// Las sumas de los cinco filtros de los bytes [desde, hasta) de una fila, en una sola pasada sin saltos
// (el compilador la vectoriza). `a`, `c`: los bytes de la izquierda en la fila y en la de arriba.
#define VELMORA_PNG_EN_LINEA inline __attribute__((always_inline))
VELMORA_PNG_EN_LINEA void sumasFiltros(const quint8* __restrict x, const quint8* __restrict arriba, int bytes,
                                       int bpp, long* sumas)
{
    // Enteros de 32 bits: una fila de 16 384 × 4 bytes suma como mucho 2^23 por filtro.
    int s0 = 0, s1 = 0, s2 = 0, s3 = 0, s4 = 0;
    for (int i = 0; i < std::min(bpp, bytes); ++i) {
        const int v = x[i];
        const int b = arriba[i];
        s0 += magnitud(v);
        s1 += magnitud(v);
        s2 += magnitud(v - b);
        s3 += magnitud(v - (b >> 1));
        s4 += magnitud(v - b);
    }
    for (int i = bpp; i < bytes; ++i) {
        const int v = x[i];
        const int a = x[i - bpp];
        const int b = arriba[i];
        const int c = arriba[i - bpp];
        s0 += magnitud(v);
        s1 += magnitud(v - a);
        s2 += magnitud(v - b);
        s3 += magnitud(v - ((a + b) >> 1));
        s4 += magnitud(v - paeth(a, b, c));
    }
    sumas[0] = s0;
    sumas[1] = s1;
    sumas[2] = s2;
    sumas[3] = s3;
    sumas[4] = s4;
}

VELMORA_PNG_EN_LINEA void aplicarFiltro(int tipo, const quint8* __restrict x, const quint8* __restrict arriba,
                                        int bytes, int bpp, quint8* __restrict salida)
{
    const int primeros = std::min(bpp, bytes);
    switch (tipo) {
    case 0:
        std::memcpy(salida, x, static_cast<std::size_t>(bytes));
        return;
    case 1:
        std::memcpy(salida, x, static_cast<std::size_t>(primeros));
        for (int i = bpp; i < bytes; ++i)
            salida[i] = static_cast<quint8>(x[i] - x[i - bpp]);
        return;
    case 2:
        for (int i = 0; i < bytes; ++i)
            salida[i] = static_cast<quint8>(x[i] - arriba[i]);
        return;
    case 3:
        for (int i = 0; i < primeros; ++i)
            salida[i] = static_cast<quint8>(x[i] - (arriba[i] >> 1));
        for (int i = bpp; i < bytes; ++i)
            salida[i] = static_cast<quint8>(x[i] - ((x[i - bpp] + arriba[i]) >> 1));
        return;
    default:
        for (int i = 0; i < primeros; ++i)
            salida[i] = static_cast<quint8>(x[i] - arriba[i]);
        for (int i = bpp; i < bytes; ++i)
            salida[i] = static_cast<quint8>(x[i] - paeth(x[i - bpp], arriba[i], arriba[i - bpp]));
        return;
    }
}

// Una fila filtrada (tipo delante) con el filtro de menor suma de |byte con signo|, como libpng (en un
// empate, el de número menor). `arriba` es la fila anterior sin filtrar (ceros en la primera).
VELMORA_PNG_EN_LINEA void filtrarFilaEn(const quint8* x, const quint8* arriba, int bytes, int bpp,
                                        quint8* salida)
{
    // Igual que la de arriba (las filas de un mismo módulo de un QR, los fondos lisos): "Up" da ceros, la
    // menor suma; solo "None" empata antes, y solo si la fila es toda ceros. Lo mismo que probarlos todos.
    if (std::memcmp(x, arriba, static_cast<std::size_t>(bytes)) == 0) {
        const bool ceros = std::all_of(x, x + bytes, [](quint8 b) { return b == 0; });
        salida[0] = ceros ? 0 : 2;
        std::memset(salida + 1, 0, static_cast<std::size_t>(bytes));
        return;
    }
    long sumas[5];
    sumasFiltros(x, arriba, bytes, bpp, sumas);
    int mejor = 0;
    for (int t = 1; t < 5; ++t)
        if (sumas[t] < sumas[mejor])
            mejor = t;
    salida[0] = static_cast<quint8>(mejor);
    aplicarFiltro(mejor, x, arriba, bytes, bpp, salida + 1);
}

void filtrarFilaComun(const quint8* x, const quint8* arriba, int bytes, int bpp, quint8* salida)
{
    filtrarFilaEn(x, arriba, bytes, bpp, salida);
}

#if defined(__x86_64__) && (defined(__clang__) || defined(__GNUC__))
__attribute__((target("avx2"))) void filtrarFilaAvx2(const quint8* x, const quint8* arriba, int bytes,
                                                     int bpp, quint8* salida)
{
    filtrarFilaEn(x, arriba, bytes, bpp, salida);
}

void filtrarFila(const quint8* x, const quint8* arriba, int bytes, int bpp, quint8* salida)
{
    static const bool avx2 = __builtin_cpu_supports("avx2");
    if (avx2)
        filtrarFilaAvx2(x, arriba, bytes, bpp, salida);
    else
        filtrarFilaComun(x, arriba, bytes, bpp, salida);
}
#else
void filtrarFila(const quint8* x, const quint8* arriba, int bytes, int bpp, quint8* salida)
{
    filtrarFilaComun(x, arriba, bytes, bpp, salida);
}
#endif
#undef VELMORA_PNG_EN_LINEA

struct Franja
{
    int desde = 0;
    int hasta = 0;
    bool ultima = false;
    QByteArray comprimido;
    uLong adler = 1;
    qsizetype crudo = 0;
    bool bien = false;
};

} // namespace CodificadorPngInterno

namespace CodificadorPng {

int filasPorFranja(int alto, int hilos)
{
    constexpr int minimo = 64;
    const int porHilo = (alto + std::max(1, hilos) - 1) / std::max(1, hilos);
    return std::max(minimo, porHilo);
}

QByteArray codificar(const QImage& original, int nivel, int estrategia)
{
    using namespace CodificadorPngInterno;
    if (original.isNull())
        return {};
    // Premultiplicada (lo que pinta la escena), sin premultiplicar u opaca: se leen tal cual.
    const QImage::Format f = original.format();
    const bool leible =
        f == QImage::Format_ARGB32_Premultiplied || f == QImage::Format_ARGB32 || f == QImage::Format_RGB32;
    const QImage imagen = leible ? original : original.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const bool premultiplicada = imagen.format() == QImage::Format_ARGB32_Premultiplied;
    const bool sinAlfa = imagen.format() == QImage::Format_RGB32;
    const int w = imagen.width();
    const int h = imagen.height();
    bool opaca = true;
    for (int y = 0; y < h && opaca && !sinAlfa; ++y) {
        const auto* fila = reinterpret_cast<const QRgb*>(imagen.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            if (qAlpha(fila[x]) != 255) {
                opaca = false;
                break;
            }
        }
    }
    const int bpp = opaca ? 3 : 4;
    const int bytesFila = w * bpp;

    // Bytes de una fila en el orden del PNG (R, G, B[, A]).
    const auto fila = [&](int y, quint8* destino) {
        const auto* origen = reinterpret_cast<const QRgb*>(imagen.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            QRgb p = origen[x];
            if (sinAlfa)
                p |= 0xFF000000u;
            else if (premultiplicada && qAlpha(p) != 255)
                p = qUnpremultiply(p);
            *destino++ = static_cast<quint8>(qRed(p));
            *destino++ = static_cast<quint8>(qGreen(p));
            *destino++ = static_cast<quint8>(qBlue(p));
            if (!opaca)
                *destino++ = static_cast<quint8>(qAlpha(p));
        }
    };

    QThreadPool* grupo = QThreadPool::globalInstance();
    const int paso = filasPorFranja(h, grupo->maxThreadCount());
    std::vector<Franja> franjas;
    for (int y = 0; y < h; y += paso)
        franjas.push_back(Franja{y, std::min(h, y + paso), false, {}, 1, 0, false});
    franjas.back().ultima = true;

    const auto comprimir = [&](Franja& f) {
        std::vector<quint8> crudo(static_cast<std::size_t>(f.hasta - f.desde) * (bytesFila + 1));
        std::vector<quint8> actual(static_cast<std::size_t>(bytesFila));
        // Sin fila de arriba, ceros.
        std::vector<quint8> anterior(static_cast<std::size_t>(bytesFila), 0);
        if (f.desde > 0)
            fila(f.desde - 1, anterior.data());
        for (int y = f.desde; y < f.hasta; ++y) {
            fila(y, actual.data());
            quint8* salida = crudo.data() + static_cast<std::size_t>(y - f.desde) * (bytesFila + 1);
            filtrarFila(actual.data(), anterior.data(), bytesFila, bpp, salida);
            std::swap(actual, anterior);
        }
        f.crudo = static_cast<qsizetype>(crudo.size());
        f.adler = adler32(1, crudo.data(), static_cast<uInt>(crudo.size()));
        z_stream z{};
        // Deflate en crudo: la cabecera y la suma de zlib van una vez, fuera.
        if (deflateInit2(&z, nivel, Z_DEFLATED, -15, 8, estrategia) != Z_OK)
            return;
        const uLong cota = deflateBound(&z, static_cast<uLong>(crudo.size())) + 16;
        f.comprimido.resize(static_cast<qsizetype>(cota));
        z.next_in = crudo.data();
        z.avail_in = static_cast<uInt>(crudo.size());
        z.next_out = reinterpret_cast<Bytef*>(f.comprimido.data());
        z.avail_out = static_cast<uInt>(f.comprimido.size());
        // Cada franja acaba en un límite de bloque para que la siguiente siga el flujo.
        const int r = deflate(&z, f.ultima ? Z_FINISH : Z_SYNC_FLUSH);
        f.bien = f.ultima ? r == Z_STREAM_END : r == Z_OK;
        f.comprimido.resize(static_cast<qsizetype>(z.total_out));
        deflateEnd(&z);
    };
    QtConcurrent::blockingMap(grupo, franjas, comprimir);
    if (std::any_of(franjas.begin(), franjas.end(), [](const Franja& f) { return !f.bien; }))
        return {};

    QByteArray idat;
    idat.reserve(std::accumulate(franjas.begin(), franjas.end(), qsizetype(6),
                                 [](qsizetype n, const Franja& f) { return n + f.comprimido.size(); }));
    // Cabecera zlib: deflate con ventana de 32 KB.
    idat.append(char(0x78));
    const auto nivelZ = nivel < 0 ? 6 : nivel;
    idat.append(char(nivelZ < 2 ? 0x01 : nivelZ < 6 ? 0x5E : nivelZ == 6 ? 0x9C : 0xDA));
    uLong adler = 1;
    for (const Franja& f : franjas) {
        idat.append(f.comprimido);
        adler = adler32_combine(adler, f.adler, static_cast<z_off_t>(f.crudo));
    }
    anadirEntero(idat, static_cast<quint32>(adler));

    QByteArray salida;
    salida.reserve(idat.size() + 64);
    salida.append("\x89PNG\r\n\x1a\n", 8);
    QByteArray ihdr;
    anadirEntero(ihdr, static_cast<quint32>(w));
    anadirEntero(ihdr, static_cast<quint32>(h));
    ihdr.append(char(8));             // bits por canal
    ihdr.append(char(opaca ? 2 : 6)); // RGB o RGBA
    ihdr.append(char(0));             // deflate
    ihdr.append(char(0));             // filtros adaptativos
    ihdr.append(char(0));             // sin entrelazado
    anadirTrozo(salida, "IHDR", ihdr);
    anadirTrozo(salida, "IDAT", idat);
    anadirTrozo(salida, "IEND", {});
    return salida;
}

} // namespace CodificadorPng
