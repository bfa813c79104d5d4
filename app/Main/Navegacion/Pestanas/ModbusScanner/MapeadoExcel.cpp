#include "MapeadoExcel.h"

#include "Bus/DiagnosticoModbus.h"

#include <QElapsedTimer>
#include <QFile>
#include <QStringBuilder>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include <array>

using namespace Qt::StringLiterals;

namespace MapeadoExcelInterno {

// Colores del libro, como RGB de libxlsxwriter (el libro los guarda como ARGB con alfa FF).
constexpr lxw_color_t blanco = 0xFFFFFF;
constexpr lxw_color_t rojoCabecera = 0xBE2918;
constexpr lxw_color_t gris = 0xE5E5E5;
constexpr lxw_color_t rojoOscuro = 0x8A2117;
constexpr lxw_color_t rojoPalido = 0xF3D9D5;
constexpr lxw_color_t grisNoSoportado = 0x9E9E9E;
constexpr lxw_color_t grisSombreado = 0xF7F7F7;

constexpr int columnas = 9;
const std::array<const char*, columnas> cabeceras = {"Tipo",        "Dirección",          "Dirección (hex)",
                                                     "Valor crudo", "Con signo",          "Bits",
                                                     "Offset",      "Valor interpretado", "Unidad"};
constexpr std::array<double, columnas> anchos = {20, 12, 15, 13, 11, 8, 10, 18, 10};

QString textoConSigno(bool conSigno)
{
    return conSigno ? u"Sí"_s : u"No"_s;
}

// Los formatos del libro, creados una vez: los de las celdas de dato por sombreado y alineación.
struct Formatos
{
    lxw_format* cabecera = nullptr;
    lxw_format* seccion = nullptr;
    lxw_format* noSoportado = nullptr;
    // [sombreada][a la derecha]
    std::array<std::array<lxw_format*, 2>, 2> dato{};

    explicit Formatos(lxw_workbook* libro)
    {
        cabecera = workbook_add_format(libro);
        format_set_bold(cabecera);
        format_set_font_color(cabecera, blanco);
        format_set_pattern(cabecera, LXW_PATTERN_SOLID);
        format_set_bg_color(cabecera, rojoCabecera);
        format_set_align(cabecera, LXW_ALIGN_CENTER);
        format_set_align(cabecera, LXW_ALIGN_VERTICAL_CENTER);
        bordes(cabecera);

        seccion = workbook_add_format(libro);
        format_set_bold(seccion);
        format_set_font_color(seccion, rojoOscuro);
        format_set_pattern(seccion, LXW_PATTERN_SOLID);
        format_set_bg_color(seccion, rojoPalido);
        format_set_align(seccion, LXW_ALIGN_LEFT);
        format_set_align(seccion, LXW_ALIGN_VERTICAL_CENTER);

        noSoportado = workbook_add_format(libro);
        format_set_italic(noSoportado);
        format_set_font_color(noSoportado, grisNoSoportado);
        format_set_align(noSoportado, LXW_ALIGN_LEFT);
        format_set_align(noSoportado, LXW_ALIGN_VERTICAL_CENTER);

        for (int sombreada = 0; sombreada < 2; ++sombreada) {
            for (int derecha = 0; derecha < 2; ++derecha) {
                lxw_format* f = workbook_add_format(libro);
                format_set_align(f, derecha ? LXW_ALIGN_RIGHT : LXW_ALIGN_LEFT);
                format_set_align(f, LXW_ALIGN_VERTICAL_CENTER);
                bordes(f);
                if (sombreada) {
                    format_set_pattern(f, LXW_PATTERN_SOLID);
                    format_set_bg_color(f, grisSombreado);
                }
                dato[sombreada][derecha] = f;
            }
        }
    }

    static void bordes(lxw_format* f)
    {
        format_set_border(f, LXW_BORDER_THIN);
        format_set_border_color(f, gris);
    }

    // El estilo de una celda de dato: B y F a la derecha.
    lxw_format* estiloDato(int columna, bool sombreada) const
    {
        return dato[sombreada ? 1 : 0][columna == 1 || columna == 5 ? 1 : 0];
    }
};

// Una celda: un entero como número y todo lo demás como texto (uno vacío, celda en blanco con su formato).
lxw_error escribir(lxw_worksheet* hoja, lxw_row_t fila, lxw_col_t columna,
                   const std::variant<int, QString>& valor, lxw_format* estilo)
{
    if (const int* n = std::get_if<int>(&valor))
        return worksheet_write_number(hoja, fila, columna, *n, estilo);
    const QByteArray utf8 = std::get<QString>(valor).toUtf8();
    return worksheet_write_string(hoja, fila, columna, utf8.constData(), estilo);
}

const std::map<QString, int>& tiposPorNombre()
{
    static const std::map<QString, int> tabla = {{u"Coils"_s, 1},
                                                 {u"Entradas discretas"_s, 2},
                                                 {u"Holding registers"_s, 3},
                                                 {u"Input registers"_s, 4}};
    return tabla;
}

// Un entero escrito en cifras decimales, con signo opcional y sin nada más.
std::optional<int> entero(const QString& texto)
{
    if (texto.isEmpty() || texto.startsWith(u'+'))
        return std::nullopt;
    bool ok = false;
    const int n = texto.toInt(&ok, 10);
    return ok ? std::optional<int>(n) : std::nullopt;
}

} // namespace MapeadoExcelInterno

QString Modbus::direccionHex(int direccion)
{
    return u"0x"_s % QString::number(direccion, 16).toUpper().rightJustified(4, u'0');
}

std::vector<FilaMapaExcel>
Modbus::filasParaExcel(const std::vector<FilaResultado>& lineas,
                       const std::map<DireccionModbus, ValorModbus>& valores,
                       const std::map<DireccionModbus, Interpretacion>& interpretaciones)
{
    using namespace MapeadoExcelInterno;
    std::vector<FilaMapaExcel> filas;
    filas.reserve(lineas.size());
    for (const FilaResultado& l : lineas) {
        FilaMapaExcel f;
        f.fila = l.tipoFila;
        f.nombre = _nombreTipo(l.tipo);
        if (l.tipoFila != TipoFila::dato) {
            filas.push_back(std::move(f));
            continue;
        }
        f.direccion = l.direccion;
        f.direccionHex = direccionHex(l.direccion);
        f.valorCrudo = textoValorCrudo(l.valor);
        const int* crudo = std::get_if<int>(&l.valor);
        const auto i = interpretaciones.find({l.tipo, l.direccion});
        if ((l.tipo == 3 || l.tipo == 4) && !std::holds_alternative<bool>(l.valor) &&
            i != interpretaciones.end()) {
            const Interpretacion& interpretacion = i->second;
            f.conSigno = textoConSigno(interpretacion.conSigno);
            f.bits = QString::number(interpretacion.bits);
            f.offset = _formatearNumero(interpretacion.multiplicador);
            std::optional<int> siguiente;
            const auto s = valores.find({l.tipo, l.direccion + 1});
            if (s != valores.end() && std::holds_alternative<int>(s->second))
                siguiente = std::get<int>(s->second);
            const auto v = _valorInterpretado(interpretacion,
                                              crudo ? std::optional<int>(*crudo) : std::nullopt, siguiente);
            if (v) {
                f.valorInterpretado = _formatearNumero(*v);
                f.unidad = interpretacion.unidad;
            }
        }
        filas.push_back(std::move(f));
    }
    return filas;
}

std::optional<QByteArray> Modbus::_generarBytesExcel(const std::vector<FilaMapaExcel>& filas)
{
    using namespace MapeadoExcelInterno;
    QElapsedTimer reloj;
    reloj.start();
    QTemporaryDir carpeta;
    if (!carpeta.isValid())
        return std::nullopt;
    const QByteArray ruta = carpeta.filePath(u"mapeado.xlsx"_s).toLocal8Bit();
    const QByteArray temporales = carpeta.path().toLocal8Bit();
    lxw_workbook_options opciones{};
    opciones.tmpdir = const_cast<char*>(temporales.constData());
    lxw_workbook* libro = workbook_new_opt(ruta.constData(), &opciones);
    if (libro == nullptr)
        return std::nullopt;
    lxw_worksheet* hoja = workbook_add_worksheet(libro, "Mapeado");
    if (hoja == nullptr) {
        workbook_close(libro);
        return std::nullopt;
    }
    const Formatos formatos(libro);
    for (int c = 0; c < columnas; ++c)
        worksheet_set_column(hoja, lxw_col_t(c), lxw_col_t(c), anchos[std::size_t(c)], nullptr);
    worksheet_set_row(hoja, 0, 22, nullptr);
    lxw_error error = LXW_NO_ERROR;
    for (int c = 0; c < columnas && error == LXW_NO_ERROR; ++c)
        error = worksheet_write_string(hoja, 0, lxw_col_t(c), cabeceras[std::size_t(c)], formatos.cabecera);

    bool sombreada = false;
    lxw_row_t fila = 1;
    for (std::size_t n = 0; n < filas.size() && error == LXW_NO_ERROR; ++n, ++fila) {
        const FilaMapaExcel& f = filas[n];
        if (f.fila == TipoFila::cabecera || f.fila == TipoFila::noSoportado) {
            sombreada = false;
            const bool cabecera = f.fila == TipoFila::cabecera;
            const QByteArray texto =
                (cabecera ? f.nombre : QString(f.nombre % u" — no soportado por este dispositivo"_s))
                    .toUtf8();
            error = worksheet_merge_range(hoja, fila, 0, fila, columnas - 1, texto.constData(),
                                          cabecera ? formatos.seccion : formatos.noSoportado);
        } else {
            const std::array<std::variant<int, QString>, columnas> celdas = {
                f.nombre, f.direccion, f.direccionHex,      f.valorCrudo, f.conSigno,
                f.bits,   f.offset,    f.valorInterpretado, f.unidad};
            for (int c = 0; c < columnas && error == LXW_NO_ERROR; ++c)
                error = escribir(hoja, fila, lxw_col_t(c), celdas[std::size_t(c)],
                                 formatos.estiloDato(c, sombreada));
            sombreada = !sombreada;
        }
        if ((n + 1) % filasPorLineaDiag == 0)
            _logDiag(u"excel: "_s % QString::number(n + 1) % u" filas escritas"_s);
    }
    const lxw_error cierre = workbook_close(libro);
    if (error != LXW_NO_ERROR || cierre != LXW_NO_ERROR) {
        _logDiag(u"excel: no se pudo escribir el libro: "_s %
                 QString::fromUtf8(lxw_strerror(error != LXW_NO_ERROR ? error : cierre)));
        return std::nullopt;
    }
    QFile archivo(QString::fromLocal8Bit(ruta));
    if (!archivo.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes = archivo.readAll();
    _logDiag(u"excel: "_s % QString::number(filas.size()) % u" filas en "_s %
             QString::number(reloj.elapsed()) % u" ms"_s);
    return bytes;
}

Resultado<std::vector<LineaLibroMapeado>, ErrorXlsx> Modbus::_parsearBytesExcel(const QByteArray& bytes)
{
    using namespace MapeadoExcelInterno;
    QElapsedTimer reloj;
    reloj.start();
    auto libro = leerLibroXlsx(bytes);
    if (!libro)
        return libro.error();
    const auto& tipos = tiposPorNombre();
    std::vector<LineaLibroMapeado> lineas;
    for (const HojaXlsx& hoja : libro.valor().hojas) {
        // Las filas de una hoja tienen tantas celdas como columnas usa la hoja (vacías incluidas).
        int anchoHoja = 0;
        for (const FilaXlsx& f : hoja.filas) {
            if (!f.celdas.empty())
                anchoHoja = std::max(anchoHoja, f.celdas.back().first);
        }
        if (anchoHoja < 4)
            continue;
        for (const FilaXlsx& f : hoja.filas) {
            const CeldaXlsx* a = f.celda(1);
            if (a == nullptr)
                continue;
            const auto tipo = tipos.find(a->comoTexto());
            if (tipo == tipos.end())
                continue;
            const CeldaXlsx* b = f.celda(2);
            const auto direccion = b ? entero(b->comoTexto()) : std::nullopt;
            if (!direccion)
                continue;
            const CeldaXlsx* d = f.celda(4);
            lineas.push_back(LineaLibroMapeado{tipo->second, *direccion, d ? d->comoTexto() : QString()});
            if (lineas.size() % filasPorLineaDiag == 0)
                _logDiag(u"excel: "_s % QString::number(lineas.size()) % u" líneas leídas"_s);
        }
    }
    _logDiag(u"excel: "_s % QString::number(lineas.size()) % u" líneas leídas en "_s %
             QString::number(reloj.elapsed()) % u" ms"_s);
    return lineas;
}

QString Modbus::rutaConExtensionXlsx(const QString& ruta)
{
    return ruta.endsWith(u".xlsx"_s, Qt::CaseInsensitive) ? ruta : QString(ruta % u".xlsx"_s);
}
