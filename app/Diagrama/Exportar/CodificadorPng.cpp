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
    const int p = a + b - c;
    const int pa = std::abs(p - a);
    const int pb = std::abs(p - b);
    const int pc = std::abs(p - c);
    if (pa <= pb && pa <= pc)
        return a;
    return pb <= pc ? b : c;
}

// Una fila filtrada (tipo delante) con el filtro de menor suma de |byte con signo|, como libpng.
// `arriba` es la fila anterior sin filtrar (ceros en la primera).
void filtrarFila(const quint8* x, const quint8* arriba, int bytes, int bpp, quint8* salida,
                 std::vector<quint8>& prueba)
{
    // Igual que la de arriba (las filas de un mismo módulo de un QR, los fondos lisos): "Up" da ceros, la
    // menor suma; solo "None" empata antes, y solo si la fila es toda ceros. Lo mismo que probarlos todos.
    if (std::memcmp(x, arriba, static_cast<std::size_t>(bytes)) == 0) {
        const bool ceros = std::all_of(x, x + bytes, [](quint8 b) { return b == 0; });
        salida[0] = ceros ? 0 : 2;
        std::memset(salida + 1, 0, static_cast<std::size_t>(bytes));
        return;
    }
    prueba.resize(static_cast<std::size_t>(bytes));
    quint8* v = prueba.data();
    const auto suma = [&]() {
        long s = 0;
        for (int i = 0; i < bytes; ++i)
            s += v[i] < 128 ? v[i] : 256 - v[i];
        return s;
    };
    long mejor = -1;
    const auto quedarse = [&](int tipo) {
        const long s = suma();
        if (mejor < 0 || s < mejor) {
            mejor = s;
            salida[0] = static_cast<quint8>(tipo);
            std::memcpy(salida + 1, v, static_cast<std::size_t>(bytes));
        }
    };
    std::memcpy(v, x, static_cast<std::size_t>(bytes));
    quedarse(0);
    for (int i = 0; i < bytes; ++i)
        v[i] = static_cast<quint8>(x[i] - (i >= bpp ? x[i - bpp] : 0));
    quedarse(1);
    for (int i = 0; i < bytes; ++i)
        v[i] = static_cast<quint8>(x[i] - arriba[i]);
    quedarse(2);
    for (int i = 0; i < bytes; ++i)
        v[i] = static_cast<quint8>(x[i] - (((i >= bpp ? x[i - bpp] : 0) + arriba[i]) >> 1));
    quedarse(3);
    for (int i = 0; i < bytes; ++i)
        v[i] = static_cast<quint8>(
            x[i] - paeth(i >= bpp ? x[i - bpp] : 0, arriba[i], i >= bpp ? arriba[i - bpp] : 0));
    quedarse(4);
}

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

QByteArray codificar(const QImage& original, int nivel)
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
        std::vector<quint8> prueba;
        if (f.desde > 0)
            fila(f.desde - 1, anterior.data());
        for (int y = f.desde; y < f.hasta; ++y) {
            fila(y, actual.data());
            quint8* salida = crudo.data() + static_cast<std::size_t>(y - f.desde) * (bytesFila + 1);
            filtrarFila(actual.data(), anterior.data(), bytesFila, bpp, salida, prueba);
            std::swap(actual, anterior);
        }
        f.crudo = static_cast<qsizetype>(crudo.size());
        f.adler = adler32(1, crudo.data(), static_cast<uInt>(crudo.size()));
        z_stream z{};
        // Deflate en crudo: la cabecera y la suma de zlib van una vez, fuera.
        if (deflateInit2(&z, nivel, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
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
