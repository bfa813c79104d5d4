/*
 * Produces the bytes of real `.xlsx` and ZIP files for the tests. `libro` goes through
 * libxlsxwriter and `zip` through libzip, which allows packages that a proper Excel writer would
 * not create. Both write to a temporary folder, close the library's handle so that the file is
 * complete, and read it back whole; the folder goes away on return. A failure to close or reopen
 * the file is thrown as `std::runtime_error`.
 */
#include "LibrosPrueba.h"

#include <QFile>
#include <QTemporaryDir>

#include <xlsxwriter.h>
#include <zip.h>

#include <stdexcept>

namespace LibrosPrueba {

QByteArray libro(const std::vector<Hoja>& hojas, bool enLinea)
{
    QTemporaryDir carpeta;
    const std::string ruta = QString(carpeta.path() + QStringLiteral("/libro.xlsx")).toStdString();
    lxw_workbook_options opciones{};
    opciones.constant_memory = enLinea ? LXW_TRUE : LXW_FALSE;
    // Named so that the text outlives the statement: `tmpdir` is a raw pointer into it, and a
    // temporary would be gone before `workbook_new_opt` reads it.
    const std::string tmp = carpeta.path().toStdString();
    opciones.tmpdir = const_cast<char*>(tmp.c_str());
    lxw_workbook* wb = workbook_new_opt(ruta.c_str(), &opciones);
    for (const Hoja& h : hojas) {
        lxw_worksheet* ws = workbook_add_worksheet(wb, h.nombre.c_str());
        // Rows go in ascending order because constant memory mode writes each row out when a later
        // one begins and cannot return to it.
        for (size_t f = 0; f < h.filas.size(); ++f) {
            for (size_t c = 0; c < h.filas[f].size(); ++c) {
                const auto fila = static_cast<lxw_row_t>(f);
                const auto col = static_cast<lxw_col_t>(c);
                const Valor& v = h.filas[f][c];
                if (const auto* s = std::get_if<std::string>(&v))
                    worksheet_write_string(ws, fila, col, s->c_str(), nullptr);
                else if (const auto* d = std::get_if<double>(&v))
                    worksheet_write_number(ws, fila, col, *d, nullptr);
                else if (const auto* b = std::get_if<bool>(&v))
                    worksheet_write_boolean(ws, fila, col, *b ? 1 : 0, nullptr);
                else if (const auto* fo = std::get_if<Formula>(&v))
                    worksheet_write_formula_str(ws, fila, col, fo->formula.c_str(), nullptr,
                                                fo->resultado.c_str());
                else if (const auto* r = std::get_if<Rico>(&v)) {
                    // Sized in advance, since `punteros` keeps addresses of its elements and a
                    // reallocation would leave them dangling.
                    std::vector<lxw_rich_string_tuple> trozos(r->trozos.size());
                    std::vector<lxw_rich_string_tuple*> punteros;
                    lxw_format* negrita = workbook_add_format(wb);
                    format_set_bold(negrita);
                    for (size_t i = 0; i < r->trozos.size(); ++i) {
                        // Alternating plain and bold keeps the pieces as separate runs: in "uno ",
                        // "dos", " tres" only "dos" is bold.
                        trozos[i].format = i % 2 == 1 ? negrita : nullptr;
                        trozos[i].string = const_cast<char*>(r->trozos[i].c_str());
                        punteros.push_back(&trozos[i]);
                    }
                    // The library finds the end of the list by this null pointer.
                    punteros.push_back(nullptr);
                    worksheet_write_rich_string(ws, fila, col, punteros.data(), nullptr);
                }
            }
        }
    }
    // The file is assembled here, so it cannot be read any earlier.
    if (workbook_close(wb) != LXW_NO_ERROR)
        throw std::runtime_error("libxlsxwriter no pudo escribir el libro");
    QFile archivo(QString::fromStdString(ruta));
    if (!archivo.open(QIODevice::ReadOnly))
        throw std::runtime_error("no se pudo leer el libro escrito");
    return archivo.readAll();
}

QByteArray zip(const std::vector<std::pair<std::string, QByteArray>>& entradas)
{
    QTemporaryDir carpeta;
    const std::string ruta = QString(carpeta.path() + QStringLiteral("/a.zip")).toStdString();
    int error = 0;
    zip_t* z = zip_open(ruta.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (z == nullptr)
        throw std::runtime_error("zip_open");
    for (const auto& [nombre, datos] : entradas) {
        // The final 0 leaves the buffer in the caller's hands. libzip does not read it until
        // `zip_close`, so `entradas` must stay alive and unchanged until then.
        zip_source_t* s = zip_source_buffer(z, datos.constData(), static_cast<zip_uint64_t>(datos.size()), 0);
        const zip_int64_t i = zip_file_add(z, nombre.c_str(), s, ZIP_FL_OVERWRITE);
        zip_set_file_compression(z, static_cast<zip_uint64_t>(i), ZIP_CM_DEFLATE, 9);
    }
    // Compression and writing happen in this call, not when the entries are added.
    if (zip_close(z) != 0)
        throw std::runtime_error("zip_close");
    QFile archivo(QString::fromStdString(ruta));
    if (!archivo.open(QIODevice::ReadOnly))
        throw std::runtime_error("no se pudo leer el zip");
    return archivo.readAll();
}

} // namespace LibrosPrueba
