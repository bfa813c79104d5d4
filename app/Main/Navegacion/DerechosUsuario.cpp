/*
 * Converts a row of the users table into typed rights, or into an error text when a column has an
 * unexpected type. Missing and null columns count as the same thing and take a default, while a
 * wrong type rejects the whole row. The administrator rule is applied at the end, over the values
 * already read.
 */
#include "DerechosUsuario.h"

#include <nlohmann/json.hpp>

using namespace Qt::StringLiterals;

namespace DerechosUsuarioInterno {

using Json = nlohmann::ordered_json;

// The pointer refers to a value inside fila, so it is valid while fila lives and is not modified.
const Json* columna(const Json& fila, const char* nombre)
{
    const auto it = fila.find(nombre);
    if (it == fila.end() || it->is_null())
        return nullptr;
    return &*it;
}

// Booleano de la columna, o el valor por defecto si está vacía; error si es de otro tipo.
bool leerBooleano(const Json& fila, const char* nombre, bool porDefecto, QString& error)
{
    // error is written just on failure, so one variable serves a series of calls and keeps the
    // last problem found.
    const Json* valor = columna(fila, nombre);
    if (!valor)
        return porDefecto;
    if (!valor->is_boolean()) {
        error = u"la columna %1 no es booleana"_s.arg(QString::fromUtf8(nombre));
        return porDefecto;
    }
    return valor->get<bool>();
}

} // namespace DerechosUsuarioInterno

bool DerechosUsuario::esAdmin() const
{
    return rol && *rol == u"admin"_s;
}

const char* DerechosUsuario::columnas()
{
    // Must list the columns desdeFila reads: one left out would look empty there and silently take
    // its default.
    return "rol, ver_tab_st, ver_tab_archivos, ver_tab_instalaciones, ver_tab_enlaces, ver_tab_usuarios, "
           "ver_tab_modbus, ver_tab_velmora, ver_tab_simuladores, ver_tab_qr, instalaciones_visibles_ids, "
           "canal_actualizacion";
}

Resultado<DerechosUsuario, QString> DerechosUsuario::desdeFila(const nlohmann::ordered_json& fila)
{
    using namespace DerechosUsuarioInterno;
    if (!fila.is_object())
        return u"la fila no es un objeto"_s;
    DerechosUsuario d;
    QString error;

    if (const Json* rol = columna(fila, "rol")) {
        if (!rol->is_string())
            return u"la columna rol no es texto"_s;
        d.rol = QString::fromStdString(rol->get<std::string>());
    }
    if (const Json* canal = columna(fila, "canal_actualizacion")) {
        if (!canal->is_string())
            return u"la columna canal_actualizacion no es texto"_s;
        const QString texto = QString::fromStdString(canal->get<std::string>());
        // An empty text is treated like a missing column and assigns nothing.
        if (!texto.isEmpty())
            d.canalActualizacion = texto;
    }
    // The third argument decides what a user with an empty column sees: general tabs default to
    // visible, while users, velmora, simulators and QR stay hidden until granted.
    d.verTabSt = leerBooleano(fila, "ver_tab_st", true, error);
    d.verTabArchivos = leerBooleano(fila, "ver_tab_archivos", true, error);
    d.verTabInstalaciones = leerBooleano(fila, "ver_tab_instalaciones", true, error);
    d.verTabEnlaces = leerBooleano(fila, "ver_tab_enlaces", true, error);
    d.verTabUsuarios = leerBooleano(fila, "ver_tab_usuarios", false, error);
    d.verTabModbus = leerBooleano(fila, "ver_tab_modbus", true, error);
    d.verTabVelmora = leerBooleano(fila, "ver_tab_velmora", false, error);
    d.verTabSimuladores = leerBooleano(fila, "ver_tab_simuladores", false, error);
    d.verTabQr = leerBooleano(fila, "ver_tab_qr", false, error);
    if (!error.isEmpty())
        return error;

    // A null column leaves the field unassigned, whereas an empty list assigns an empty list.
    if (const Json* ids = columna(fila, "instalaciones_visibles_ids")) {
        if (!ids->is_array())
            return u"la columna instalaciones_visibles_ids no es una lista"_s;
        QStringList lista;
        // Ids are normalised to text, so 7 and "7" both give "7". A boolean, null or nested
        // element rejects the row.
        for (const Json& id : *ids) {
            if (id.is_string())
                lista << QString::fromStdString(id.get<std::string>());
            else if (id.is_number_integer())
                lista << QString::number(id.get<qint64>());
            else if (id.is_number())
                lista << QString::number(id.get<double>());
            else
                return u"un elemento de instalaciones_visibles_ids no es texto"_s;
        }
        d.instalacionesVisiblesIds = lista;
    }

    // Un administrador tiene siempre las pestañas de alarmas del producto, simuladores y QR.
    if (d.esAdmin()) {
        // Set after reading the columns, so an explicit false in the row does not prevail.
        // verTabUsuarios still depends on its own column.
        d.verTabVelmora = true;
        d.verTabSimuladores = true;
        d.verTabQr = true;
    }
    return d;
}
